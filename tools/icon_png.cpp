/*
 * Turns rows of ARGB pixels into the bytes of a PNG, held in memory as one string. EncodePng
 * filters the rows, has Deflater compress them, wraps the result as a zlib stream and frames it
 * through PutChunk between the header and end chunks. Everything is appended to strings in file
 * order, so the order of the calls is the layout of the file.
 */
#include "tools/icon_png.h"

#include <array>

namespace {

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data; start is therefore
// taken after the length has been written.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  PutBigEndian(out, Crc32(out, start));
}

// A deflate stream of one block with the fixed Huffman codes: literals, and runs of the
// previous byte as matches at distance 1.
class Deflater {
 public:
  // Good for one call per object, since the output and the bit buffer are not reset.
  std::string Compress(const std::string& data) {
    Bits(1, 1);  // the last block
    Bits(1, 2);  // fixed codes
    std::size_t i = 0;
    while (i < data.size()) {
      std::size_t run = 0;
      if (i > 0) {
        // A match at distance 1 repeats the byte before i, so the first byte must go out as a
        // literal. 258 is the longest match deflate can express.
        while (run < 258 && i + run < data.size() && data[i + run] == data[i - 1])
          ++run;
      }
      if (run >= 3) {
        Length(static_cast<int>(run));
        Code(0, 5);  // distance 1
        i += run;
      } else {
        Literal(static_cast<std::uint8_t>(data[i]));
        ++i;
      }
    }
    // The end-of-block symbol; the last partial byte is then flushed with its unused high bits
    // zero.
    Symbol(256);
    if (count_ > 0) out_.push_back(static_cast<char>(bits_));
    return out_;
  }

 private:
  // Extra bits go least significant first.
  void Bits(std::uint32_t value, int n) {
    for (int k = 0; k < n; ++k) {
      bits_ |= ((value >> k) & 1) << count_;
      if (++count_ == 8) {
        out_.push_back(static_cast<char>(bits_));
        bits_ = 0;
        count_ = 0;
      }
    }
  }
  // Huffman codes go most significant first.
  void Code(std::uint32_t code, int n) {
    for (int k = n - 1; k >= 0; --k)
      Bits((code >> k) & 1, 1);
  }
  void Symbol(int symbol) {
    if (symbol < 144) {
      Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
      Code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
      Code(symbol - 256, 7);
    } else {
      Code(0xC0 + symbol - 280, 8);
    }
  }
  void Literal(std::uint8_t byte) { Symbol(byte); }
  void Length(int length) {
    if (length == 258) {
      Symbol(285);
      return;
    }
    // Lengths 3 to 10 have a code each; then four codes for each count of extra bits.
    int symbol = 257, base = 3, extra = 0;
    // Length 20 passes the groups from 3 and 11 and stops at base 19 with two extra bits: symbol
    // 269, then the remainder 1 in two bits.
    while (true) {
      const int span = 1 << extra;
      const int codes = extra == 0 ? 8 : 4;
      if (length < base + codes * span) {
        const int index = (length - base) / span;
        Symbol(symbol + index);
        Bits(static_cast<std::uint32_t>(length - base - index * span), extra);
        return;
      }
      symbol += codes;
      base += codes * span;
      ++extra;
    }
  }

  std::string out_;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

std::string EncodePng(const std::vector<std::uint32_t>& argb, int width, int height) {
  // Each row: filter type 1 (Sub), then each byte less the one four before it.
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * width));
  for (int y = 0; y < height; ++y) {
    raw.push_back(1);
    std::uint32_t previous = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
      // PNG wants red, green, blue, alpha. The mask makes the difference wrap modulo 256, and
      // previous is zero at each row's start, so the first pixel is stored as it is.
      for (int shift : {16, 8, 0, 24})
        raw.push_back(static_cast<char>(((p >> shift) - (previous >> shift)) & 0xFF));
      previous = p;
    }
  }

  std::string zlib = "\x78\x01";
  zlib += Deflater().Compress(raw);
  // Adler-32 of the filtered bytes before compression, as zlib requires.
  std::uint32_t a = 1, b = 0;
  for (char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(zlib, (b << 16) | a);

  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace

  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}
