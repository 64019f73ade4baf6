#include "screen/sdl_sound.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "screen/beep.h"
#include "screen/quiet_stderr.h"

namespace screen {
namespace {

std::chrono::steady_clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

SdlSound::~SdlSound() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  Join();
}

void SdlSound::Beep() {
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    ++pending_;
    start = !std::exchange(running_, true);
  }
  if (start) {
    // The last thread has closed its device and is returning, or is long gone.
    Join();
    // An SDL thread, not a std::thread: SDL frees what it keeps for a thread of its own when
    // that thread ends, and would leak it for any other.
    thread_ = SDL_CreateThread(
        [](void* sound) {
          static_cast<SdlSound*>(sound)->Run();
          return 0;
        },
        "beeper", this);
    if (thread_ == nullptr) {
      std::lock_guard lock(mutex_);
      running_ = false;
      failed_ = true;  // no thread, no sound
    }
  } else {
    wake_.notify_one();
  }
}

void SdlSound::Run() {
  const std::vector<std::int16_t> samples = BeepSamples();
  const auto bytes = static_cast<Uint32>(samples.size() * sizeof samples[0]);
  const Clock::duration linger = Seconds(kSoundLingerSeconds);
  Clock::time_point quiet_at{};  // when the queued sound will have played
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (device_ == 0 && pending_ == 0) {
      running_ = false;  // silent again: the thread ends with its device
      return;
    }
    if (device_ != 0)
      wake_.wait_until(lock, quiet_at + linger, [this] { return quit_ || pending_ > 0; });
    if (quit_) break;
    const int beeps = std::exchange(pending_, 0);
    lock.unlock();
    if (beeps > 0 && (device_ != 0 || Open())) {
      for (int i = 0; i < beeps; ++i) {
        // A flood of keys beeps at every prompt: the queue, and its memory, stay bounded.
        if (SDL_GetQueuedAudioSize(device_) >
            kMaxQueuedSoundSeconds * kBeepSampleRate * sizeof samples[0])
          break;
        SDL_QueueAudio(device_, samples.data(), bytes);
      }
      quiet_at = Clock::now() + Playing();
    } else if (device_ != 0 && Clock::now() >= quiet_at + linger) {
      if (SDL_GetQueuedAudioSize(device_) == 0) {
        Close();
      } else {  // the driver plays later than reckoned: wait for the rest
        quiet_at = Clock::now() + Playing();
      }
    }
    lock.lock();
    if (failed_) {
      running_ = false;
      return;
    }
  }
  lock.unlock();
  Close();
}

void SdlSound::Join() {
  if (thread_ != nullptr) SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;
}

SdlSound::Clock::duration SdlSound::Playing() const {
  return Seconds(SDL_GetQueuedAudioSize(device_) /
                 (sizeof(std::int16_t) * static_cast<double>(kBeepSampleRate)));
}

bool SdlSound::Open() {
  std::string reason;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = kBeepSampleRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      SDL_AudioSpec have{};
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_ == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    } else {
      reason = SDL_GetError();
    }
  }
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  // DEPARTURE: without a sound device the beeps are silent and the game plays on; said once.
  std::fprintf(stderr, "%s: no sound, the beeps are silent (%s)\n", ProgramName(), reason.c_str());
  std::lock_guard lock(mutex_);
  failed_ = true;
  return false;
}

// The device and the audio subsystem go together, so that nothing of the sound keeps a thread
// or a wake-up while the game is silent.
void SdlSound::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

}  // namespace screen
