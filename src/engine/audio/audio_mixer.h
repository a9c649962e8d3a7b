#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace gf {

// Identifies one playing sound in the mixer; 0 names none.
using VoiceId = std::uint64_t;

// Mixes every playing sound into 48 kHz stereo float on the audio device's thread. Playback time is
// game time (unscaled): each frame advances every voice by the frame's delta, and a voice ends when
// its clip's length has passed, whether or not a device plays it. Without a device (tests, headless,
// machines without a sound card) nothing is heard and everything else behaves the same.
class AudioMixer final : public EngineSystem {
public:
    static constexpr int kOutputFrequency = 48000;
    static constexpr int kOutputChannels = 2;

    AudioMixer() = default;
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static AudioMixer& Of(Engine& engine) { return engine.GetSystem<AudioMixer>(); }

    // Opens the default audio device, else SDL's silent "dummy" driver. Never fails the game: when
    // neither opens, playback stays silent. Returns whether a device (real or dummy) is open.
    bool OpenDevice();
    // The same off the start-up path: the default device is opened on a worker thread (a machine
    // without a sound card spends about a tenth of a second failing), and the result is taken on the
    // main thread through the engine's main-thread queue, where the dummy fallback opens if needed.
    // Until then voices play silently with the same timing.
    void OpenDeviceInBackground(Engine& engine);
    bool IsOpening() const { return _opener.joinable(); }
    // Lets the device's sound die away over a few milliseconds instead of stopping mid-wave (a
    // click in the speakers); the device plays silence from then on. The program asks for it when
    // its window goes, and closing the device asks for it and waits (briefly) until it is done.
    void FadeOut() { _fadeOut.store(true); }
    bool FadedOut() const { return _fadedOut.load(); }
    void CloseDevice();
    // The device's thread is a worker like any other: it stops before the scenes go.
    void StopWorkers() override { CloseDevice(); }
    bool HasDevice() const { return _device != 0; }
    const std::string& DriverName() const { return _driver; }

    VoiceId Play(std::shared_ptr<AudioClip> clip, float volume, bool loop, double startSeconds = 0);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the clip (0 for a voice that is not playing).
    double Time(VoiceId voice) const;
    void SetTime(VoiceId voice, double seconds);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    int PlayingCount() const;

    float MasterVolume() const { return _masterVolume.load(); }
    void SetMasterVolume(float volume) { _masterVolume.store(volume < 0 ? 0 : volume); }

    // Renders the next `out.size() / 2` stereo frames of every voice, added to silence. The device
    // callback calls this; tests call it directly to hear what a device would.
    void Mix(std::span<float> out);

    // Advances the voices by the frame's unscaled delta at the Input phase and drops finished ones.
    void OnFrame(FramePhase phase, Engine& engine) override;
    void Advance(double seconds);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        bool loop = false;
        double gameTime = 0;      // seconds, advanced by the game's frames
        double renderFrame = 0;   // clip sample frames, advanced by the device
        bool renderDone = false;  // the device has played the whole clip
    };
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    void MixVoice(Voice& voice, std::span<float> out);
    void AdvanceVoices(double seconds);  // under AudioLock()

    std::vector<Voice> _voices;  // guarded by AudioLock()
    // Clips of the voices Advance ended, let go after the lock (they may be the last owners); kept
    // on the game thread to reuse its room.
    std::vector<std::shared_ptr<AudioClip>> _finished;
    VoiceId _nextId = 1;
    std::atomic<float> _masterVolume{1.0f};
    static constexpr int kFadeFrames = kOutputFrequency / 200;  // 5 ms
    std::atomic<bool> _fadeOut{false};
    std::atomic<bool> _fadedOut{false};
    int _fadeLeft = kFadeFrames;  // sample frames of the fade still to play; the device's thread only
    bool OpenFallback(const std::string& failure);
    bool Started();
    void TakeBackgroundResult();
    // Closes what a worker opened that the main thread has not taken.
    void DropBackgroundResult();

    std::uint32_t _device = 0;
    std::string _driver;
    bool _subsystemStarted = false;

    std::thread _opener;
    struct Opened {
        bool finished = false;
        std::uint32_t device = 0;
        bool subsystemStarted = false;
        std::string failure;
    };
    std::mutex _openedMutex;
    Opened _opened;  // written by the opener, taken on the main thread
};

}  // namespace gf
