#include "screen/units/sharp_scale.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define SHARP_SHUFFLE 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "screen/model.h"

namespace screen {
namespace {

// p and q mixed, q weighing w of 256, each channel rounded.
inline std::uint32_t Blend(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((p & 0xFF00FF) * v + (q & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
  const std::uint32_t ag =
      ((((p >> 8) & 0xFF00FF) * v + ((q >> 8) & 0xFF00FF) * w + 0x800080)) & 0xFF00FF00;
  return rb | ag;
}

#if defined(__SSE2__)
// Blend's sums for four channels of two pixels, each in 16 bits: p * (256 - w) + q * w + 128 is
// at most 255 * 256 + 128, so it is exact, as Blend is.
inline __m128i BlendLanes(__m128i p, __m128i q, __m128i w) {
  const __m128i v = _mm_sub_epi16(_mm_set1_epi16(256), w);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, v), _mm_mullo_epi16(q, w)),
                                      _mm_set1_epi16(128)),
                        8);
}

// Blend of four pixels at once. w holds each pixel's weight in its four lanes, for pixels 0 and
// 1 (low) and 2 and 3 (high).
inline __m128i Blend4(__m128i p, __m128i q, __m128i w_low, __m128i w_high) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(
      BlendLanes(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), w_low),
      BlendLanes(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), w_high));
}
#endif

#if defined(SHARP_SHUFFLE)
// The quads [begin, end) of a row: one load of four picture pixels, two shuffles and a blend for
// each that takes four. Gives the quad it stopped at: `end`, or the first that takes more.
__attribute__((target("ssse3"))) int AcrossQuads(const std::uint32_t* from, const SharpQuad* quads,
                                                 int begin, int end, std::uint32_t* out) {
  int q = begin;
  for (; q < end && quads[q].first >= 0; ++q) {
    const SharpQuad& quad = quads[q];
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + quad.first));
    const __m128i p =
        _mm_shuffle_epi8(four, _mm_loadu_si128(reinterpret_cast<const __m128i*>(quad.before)));
    const __m128i r =
        _mm_shuffle_epi8(four, _mm_loadu_si128(reinterpret_cast<const __m128i*>(quad.after)));
    const auto* w = reinterpret_cast<const __m128i*>(quad.weights);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * q),
                     Blend4(p, r, _mm_loadu_si128(w), _mm_loadu_si128(w + 1)));
  }
  return q;
}
#endif

}  // namespace

// Pixel x of the place samples the picture at (x + 1/2) * source / target. In the picture
// enlarged k times and read linearly, that point has the colour of the source pixel it falls
// in, except within 1/(2k) of an edge, where it runs linearly into the next pixel's: the
// weight of the pixel after the nearest edge e is d * k + 1/2, clamped, for the distance d
// from e. Reckoned in whole numbers of 1/(2 * target) source pixels, so that a whole multiple
// gives exact weights of 0 and 256.
std::vector<SharpScaler::Tap> SharpScaler::Taps(int source, int target, int enlarge) {
  std::vector<Tap> taps(target);
  const std::int64_t unit = 2 * std::int64_t{target};
  for (int x = 0; x < target; ++x) {
    const std::int64_t at = (2 * std::int64_t{x} + 1) * source;  // in 1/unit source pixels
    const std::int64_t edge = (at + target) / unit;              // the nearest edge
    const std::int64_t d = at - edge * unit;                     // from -target to target
    // 256 * (d * k / unit + 1/2), rounded, clamped.
    const std::int64_t scaled = 256 * (d * enlarge * 2 + unit);
    std::int64_t weight = (scaled + unit) / (2 * unit);
    if (scaled < 0) weight = 0;
    weight = std::clamp<std::int64_t>(weight, 0, 256);
    Tap& tap = taps[x];
    tap.before = static_cast<std::uint16_t>(std::clamp<std::int64_t>(edge - 1, 0, source - 1));
    tap.after = static_cast<std::uint16_t>(std::clamp<std::int64_t>(edge, 0, source - 1));
    tap.weight = static_cast<std::uint16_t>(weight);
  }
  return taps;
}

void SharpScaler::Prepare(const Placement& place) {
  if (place.rect.w == width_ && place.rect.h == height_ && place.enlarge == enlarge_) return;
  width_ = place.rect.w;
  height_ = place.rect.h;
  enlarge_ = place.enlarge;
  across_ = Taps(kWidth, width_, enlarge_);
  down_ = Taps(kHeight, height_, enlarge_);
#if defined(SHARP_SHUFFLE)
  quads_.assign(across_.size() / 4, SharpQuad{});
  for (std::size_t q = 0; q < quads_.size(); ++q) {
    SharpQuad& quad = quads_[q];
    const Tap* t = &across_[4 * q];
    quad.first = t[0].before;
    if (t[3].after - quad.first > 3 || quad.first + 4 > kWidth) quad.first = -1;
    for (int i = 0; i < 4; ++i) {
      for (int b = 0; b < 4; ++b) {
        quad.before[4 * i + b] = static_cast<std::uint8_t>(4 * (t[i].before - t[0].before) + b);
        quad.after[4 * i + b] = static_cast<std::uint8_t>(4 * (t[i].after - t[0].before) + b);
        quad.weights[4 * i + b] = t[i].weight;
      }
    }
  }
#endif
  for (Line& line : lines_) {
    line.row = -1;
    line.pixels.resize(width_);
  }
}

void SharpScaler::Range(const std::vector<Tap>& taps, int from, int to, int& begin, int& end) {
  // Along an axis both the first and the last pixel needed grow with the output pixel.
  begin = static_cast<int>(std::partition_point(taps.begin(), taps.end(),
                                                [from](const Tap& t) { return t.last() < from; }) -
                           taps.begin());
  end = static_cast<int>(std::partition_point(taps.begin(), taps.end(),
                                              [to](const Tap& t) { return t.first() < to; }) -
                         taps.begin());
  end = std::max(begin, end);
}

Rect SharpScaler::Reach(const Rect& from) const {
  int x0, x1, y0, y1;
  Range(across_, from.x, from.x + from.w, x0, x1);
  Range(down_, from.y, from.y + from.h, y0, y1);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

const std::uint32_t* SharpScaler::Across(const std::uint32_t* picture, int row, int begin,
                                         int end) {
  for (int i = 0; i < 2; ++i) {
    if (lines_[i].row == row && lines_[i].begin <= begin && end <= lines_[i].end) {
      last_line_ = i;
      return lines_[i].pixels.data();
    }
  }
  // Into the other line than the one given last, which may still be in use.
  last_line_ ^= 1;
  Line& line = lines_[last_line_];
  line.row = row;
  line.begin = begin;
  line.end = end;
  const std::uint32_t* from = picture + static_cast<std::size_t>(row) * kWidth;
  int x = begin;
#if defined(SHARP_SHUFFLE)
  static const bool shuffle = __builtin_cpu_supports("ssse3");
  if (shuffle) {
    // To a multiple of four one at a time, then four at a time from four picture pixels.
    for (; x < end && x % 4 != 0; ++x) {
      const Tap& t = across_[x];
      line.pixels[x] = Blend(from[t.before], from[t.after], t.weight);
    }
    if (x % 4 == 0)
      x = 4 * AcrossQuads(from, quads_.data(), x / 4,
                          std::min(end / 4, static_cast<int>(quads_.size())), line.pixels.data());
  }
#endif
  // Most pixels of the place copy one pixel of the picture; only those at its edges blend.
  for (; x < end; ++x) {
    const Tap& t = across_[x];
    line.pixels[x] = t.weight == 0     ? from[t.before]
                     : t.weight == 256 ? from[t.after]
                                       : Blend(from[t.before], from[t.after], t.weight);
  }
  return line.pixels.data();
}

Rect SharpScaler::Scale(const std::uint32_t* picture, const Rect& from, std::uint32_t* out,
                        int pitch) {
  const Rect part = Reach(from);
  // The rows kept are of an earlier picture.
  for (Line& line : lines_)
    line.row = -1;
  const int begin = part.x, end = part.x + part.w;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Tap& t = down_[y];
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * pitch;
    if (t.weight == 0 || t.weight == 256) {
      const std::uint32_t* line = Across(picture, t.weight == 0 ? t.before : t.after, begin, end);
      std::memcpy(to + begin, line + begin, sizeof(std::uint32_t) * (end - begin));
    } else {
      const std::uint32_t* above = Across(picture, t.before, begin, end);
      const std::uint32_t* below = Across(picture, t.after, begin, end);
      int x = begin;
#if defined(__SSE2__)
      const __m128i w = _mm_set1_epi16(static_cast<short>(t.weight));
      for (; x + 4 <= end; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), Blend4(p, q, w, w));
      }
#endif
      for (; x < end; ++x)
        to[x] = Blend(above[x], below[x], t.weight);
    }
  }
  return part;
}

}  // namespace screen
