#include "screen/sdl/sound.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "screen/system.h"
#include "screen/units/beep.h"
#include "screen/units/pacer.h"

namespace screen {
namespace {

std::chrono::steady_clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

// DEPARTURE: without a sound device the beeps are silent and the game plays on; said once. A
// beep a few seconds later tries the device again.
void SayNoSound(const std::string& reason) {
  std::fprintf(stderr, "%s: no sound, the beeps are silent (%s)\n", ProgramName(), reason.c_str());
}

// Opens the audio device and starts it playing; 0, with the reason, when there is none.
SDL_AudioDeviceID OpenDevice(std::string& reason) {
  QuietSoundLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = kBeepSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBeepBufferFrames;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

// The device and the audio subsystem go together, so that nothing of the sound keeps a thread
// or a wake-up while the game is silent.
void CloseDevice(SDL_AudioDeviceID device) {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// How long the sound queued now takes to play.
std::chrono::steady_clock::duration Playing(SDL_AudioDeviceID device) {
  return Seconds(SDL_GetQueuedAudioSize(device) /
                 (sizeof(std::int16_t) * static_cast<double>(kBeepSampleRate)));
}

// One beep's samples, made once.
const std::vector<std::int16_t>& Samples() {
  static const std::vector<std::int16_t> samples = BeepSamples();
  return samples;
}

}  // namespace

SdlSound::SdlSound() {
  // SDL's audio drivers note their own doings on stderr (the disk driver two lines at every
  // opening); the program tells the outcome itself, in one line. Set before the sound's thread
  // exists.
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
}

SdlSound::~SdlSound() {
  Stop();
}

void SdlSound::Beep() {
  Shared& shared = *shared_;
  {
    std::lock_guard lock(shared.mutex);
    if (shared.quit) return;
    // Since a failed opening, silent until the next try is due.
    if (!shared.running && !shared.retry.MayTry(SteadySeconds())) return;
    // The device is open: the samples go to it here, and no thread is woken.
    if (shared.device != 0) {
      Queue(shared, 1);
      return;
    }
    ++shared.pending;
    if (std::exchange(shared.running, true)) {
      shared.wake.notify_one();
      return;
    }
  }
  // The last thread has closed its device and is returning, or is long gone.
  Join();
  // SIGTERM and SIGINT are the end watch's alone: the sound's threads (this one and the
  // driver's, which it starts) never take them, wherever and whenever the sound is started.
  // An SDL thread, not a std::thread: SDL frees what it keeps for a thread of its own when
  // that thread ends, and would leak it for any other.
  auto* held = new std::shared_ptr<Shared>(shared_);
  WithoutEndSignals([&] {
    thread_ = SDL_CreateThread(
        [](void* data) {
          const std::shared_ptr<Shared> shared =
              std::move(*static_cast<std::shared_ptr<Shared>*>(data));
          delete static_cast<std::shared_ptr<Shared>*>(data);
          Run(*shared);
          return 0;
        },
        "beeper", held);
  });
  if (thread_ == nullptr) {
    delete held;
    const std::string reason = SDL_GetError();
    bool tell = false;
    {
      std::lock_guard lock(shared.mutex);
      shared.running = false;
      shared.pending = 0;
      tell = shared.retry.Failed(SteadySeconds());
    }
    if (tell) SayNoSound(reason);
  }
}

bool SdlSound::Stop() {
  if (!stopped_) {
    stopped_ = true;
    std::unique_lock lock(shared_->mutex);
    shared_->quit = true;
    shared_->wake.notify_one();
    const bool ended = shared_->ended.wait_for(lock, kStopGrace, [&] { return !shared_->running; });
    lock.unlock();
    if (ended) {
      Join();
    } else if (thread_ != nullptr) {
      // The driver hangs: the thread is left to it, holding what it shares with the program.
      SDL_DetachThread(thread_);
      thread_ = nullptr;
      hung_ = true;
    }
  }
  return !hung_;
}

void SdlSound::Queue(Shared& shared, int beeps) {
  const std::vector<std::int16_t>& samples = Samples();
  const auto bytes = static_cast<Uint32>(samples.size() * sizeof samples[0]);
  for (int i = 0; i < beeps; ++i) {
    // A flood of keys beeps at every prompt: the queue, and its memory, stay bounded.
    if (SDL_GetQueuedAudioSize(shared.device) >
        kMaxQueuedSoundSeconds * kBeepSampleRate * sizeof samples[0])
      break;
    SDL_QueueAudio(shared.device, samples.data(), bytes);
  }
  shared.quiet_at = Clock::now() + Playing(shared.device);
}

void SdlSound::Run(Shared& shared) {
  const Clock::duration linger = Seconds(kSoundLingerSeconds);
  std::unique_lock lock(shared.mutex);
  while (!shared.quit) {
    if (shared.device != 0) {
      // Asleep until the sound queued so far and its linger are over; a beep meanwhile moves
      // that time on without waking this thread, which finds it moved when it wakes.
      if (shared.wake.wait_until(lock, shared.quiet_at + linger, [&] { return shared.quit; }))
        break;
      if (Clock::now() < shared.quiet_at + linger) continue;
      if (SDL_GetQueuedAudioSize(shared.device) != 0) {
        // The driver plays later than reckoned: wait for the rest.
        shared.quiet_at = Clock::now() + Playing(shared.device);
        continue;
      }
      // Silent for the linger: closed, with no beep left to queue to it meanwhile.
      const SDL_AudioDeviceID device = std::exchange(shared.device, 0);
      lock.unlock();
      CloseDevice(device);
      lock.lock();
      continue;
    }
    if (shared.pending == 0) break;  // silent again: the thread ends
    lock.unlock();
    std::string reason;
    const SDL_AudioDeviceID device = OpenDevice(reason);
    lock.lock();
    if (device == 0) {
      if (shared.retry.Failed(SteadySeconds())) {
        lock.unlock();
        SayNoSound(reason);
        lock.lock();
      }
      break;
    }
    shared.retry.Opened();
    shared.device = device;
    // The beeps that came while it opened; from now on each beep queues its own.
    Queue(shared, std::exchange(shared.pending, 0));
  }
  if (shared.device != 0) {  // the program ends
    const SDL_AudioDeviceID device = std::exchange(shared.device, 0);
    lock.unlock();
    CloseDevice(device);
    lock.lock();
  }
  // Beeps that came while the device failed are as silent as the one that tried it.
  shared.pending = 0;
  shared.running = false;
  shared.ended.notify_all();
}

void SdlSound::Join() {
  if (thread_ != nullptr) SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;
}

}  // namespace screen
