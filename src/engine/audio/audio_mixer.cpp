/*
 * Runs playing sounds on two clocks. The game thread moves each voice's gameTime once a frame and
 * drops the voice when its clip's length has passed, while the device's callback moves renderFrame
 * as it mixes, so a missing or stalled device changes what is heard but not when a voice ends.
 * Both threads reach the voices under AudioLock(). A device may be opened at once or on a worker
 * whose result waits in _opened until the main thread takes it, with the dummy driver as fallback.
 * Either way Started sets it playing, and closing collects the worker, fades the sound out, then
 * releases the device and the subsystem.
 */
#include "engine/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/core/main_thread_queue.h"
#include "engine/core/math.h"
#include "engine/log/log.h"

namespace gf {

namespace {

// SDL gives the buffer length in bytes; 1024 stereo float frames arrive as 8192 bytes and become a
// span of 2048 values.
void DeviceCallback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
    mixer->Mix(out);
}

// Returns 0 with `failure` filled when the device cannot be opened. A newly opened device is
// paused, so no callback runs until Started unpauses it.
SDL_AudioDeviceID OpenWith(AudioMixer* mixer, std::string& failure) {
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kOutputFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kOutputChannels;
    want.samples = 1024;
    want.callback = DeviceCallback;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so Mix always sees 48 kHz float.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) failure = SDL_GetError();
    return id;
}

// Kept in double, unlike AudioClip::Length(), so that end-of-clip tests on long clips do not
// suffer from float rounding.
double ExactLength(const AudioClip& clip) {
    return static_cast<double>(clip.SampleFrames()) / clip.Frequency();
}

}  // namespace

AudioMixer::~AudioMixer() {
    CloseDevice();
}

bool AudioMixer::OpenDevice() {
    if (_device != 0) return true;
    // A background open still under way is waited for and its result used, so two devices are
    // never opened. The call the worker posted then finds no joinable thread and an empty result,
    // and does nothing.
    if (_opener.joinable()) {
        _opener.join();
        TakeBackgroundResult();
        if (_device != 0) return true;
    }
    std::string failure;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        _subsystemStarted = true;
        _device = OpenWith(this, failure);
        if (_device == 0) {
            // SDL counts subsystem starts, so each successful start needs exactly one quit;
            // _subsystemStarted records whether one is still owed.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _subsystemStarted = false;
        }
    } else {
        failure = SDL_GetError();
    }
    if (_device != 0) return Started();
    return OpenFallback(failure);
}

bool AudioMixer::OpenFallback(const std::string& failure) {
    // Machines without a sound card still run the game, silently and with the same timing.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyFailure;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        _subsystemStarted = true;
        _device = OpenWith(this, dummyFailure);
    } else {
        dummyFailure = SDL_GetError();
    }
    // The driver is chosen when the subsystem starts; leaving the override set would make every
    // later open in this process skip the real device.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (_device != 0)
        LogInfo("Audio: no sound device (" + failure + "); playing silently with the dummy driver");
    else
        LogInfo("Audio: no sound device (" + failure + "; dummy driver: " + dummyFailure +
                "); playing silently");
    if (_device == 0) {
        // The subsystem may have started even though no device opened, and that start still has to
        // be given back.
        if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        return false;
    }
    return Started();
}

bool AudioMixer::Started() {
    // _fadeLeft is a plain int that the callback also uses; the device lock keeps the callback out
    // while the fade left by an earlier close is rewound.
    SDL_LockAudioDevice(_device);
    _fadeOut.store(false);
    _fadedOut.store(false);
    _fadeLeft = kFadeFrames;
    SDL_UnlockAudioDevice(_device);
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

// Does nothing when a device is open or a worker has not been joined yet. The worker touches no
// device member of the mixer except _opened, so _device and _subsystemStarted stay with the main
// thread.
void AudioMixer::OpenDeviceInBackground(Engine& engine) {
    if (_device != 0 || _opener.joinable()) return;
    MainThreadQueue& queue = engine.MainThread();
    // Only the default driver is tried here: the fallback sets an SDL hint, which the main thread
    // reads while it draws, so it opens there.
    _opener = std::thread([this, &queue] {
        Opened result;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            result.subsystemStarted = true;
            result.device = OpenWith(this, result.failure);
            if (result.device == 0) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                result.subsystemStarted = false;
            }
        } else {
            result.failure = SDL_GetError();
        }
        // Tells a completed attempt that failed, which calls for the fallback, from the empty
        // Opened left behind once a result has been taken.
        result.finished = true;
        {
            std::lock_guard guard(_openedMutex);
            _opened = std::move(result);
        }
        // The engine outlives its systems' queue calls: it closes the queue before they go.
        queue.Post([this] {
            // The posted call can run before the worker has returned; joining here also makes
            // IsOpening() false.
            if (_opener.joinable()) _opener.join();
            TakeBackgroundResult();
        });
        SDL_TLSCleanup();  // SDL's per-thread error text, freed for its own threads only
    });
}

void AudioMixer::TakeBackgroundResult() {
    Opened result;
    {
        std::lock_guard guard(_openedMutex);
        // Swapping in an empty result passes on ownership of the device, so a second call cannot
        // start or close it again.
        result = std::exchange(_opened, Opened{});
    }
    // With nothing finished there is nothing to release; with a device already open the worker's
    // extra one is closed along with its own subsystem start.
    if (!result.finished || _device != 0) {
        if (result.device) SDL_CloseAudioDevice(result.device);
        if (result.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (result.device != 0) {
        _device = result.device;
        _subsystemStarted = result.subsystemStarted;
        Started();
        return;
    }
    OpenFallback(result.failure);
}

void AudioMixer::DropBackgroundResult() {
    // Joining first guarantees that _opened is final; a result stored after the exchange would
    // leave its device open.
    if (_opener.joinable()) _opener.join();
    Opened result;
    {
        std::lock_guard guard(_openedMutex);
        result = std::exchange(_opened, Opened{});
    }
    if (result.device) SDL_CloseAudioDevice(result.device);
    if (result.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Safe to repeat, as each step checks for something to release. Must not be called while holding
// AudioLock(): closing waits for the callback, which takes that lock in Mix.
void AudioMixer::CloseDevice() {
    DropBackgroundResult();
    if (_device != 0) {
        // The fade is played by the device's next buffer or two; a device that stalls is closed
        // anyway after a tenth of a second.
        FadeOut();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (!_fadedOut.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        SDL_CloseAudioDevice(_device);  // waits for a running callback to return
        _device = 0;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
    _driver.clear();
}

// The caller holds AudioLock(), and the pointer is good only until _voices next changes. Ids start
// at 1, so 0 matches no voice.
AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) const {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

// Returns 0 for a null or empty clip, which keeps a zero length out of the fmod calls that wrap
// loops. Both clocks start at the same place: 1.5 seconds into a 44100 Hz clip is renderFrame
// 66150.
VoiceId AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop, double startSeconds) {
    if (!clip || clip->SampleFrames() == 0) return 0;
    std::lock_guard guard(AudioLock());
    Voice v;
    v.id = _nextId++;
    v.volume = std::max(0.0f, volume);
    v.loop = loop;
    v.gameTime = std::clamp(startSeconds, 0.0, ExactLength(*clip));
    v.renderFrame = v.gameTime * clip->Frequency();
    v.clip = std::move(clip);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void AudioMixer::Stop(VoiceId voice) {
    if (voice == 0) return;
    std::shared_ptr<AudioClip> release;  // freed outside the lock
    {
        std::lock_guard guard(AudioLock());
        auto it =
            std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
        if (it == _voices.end()) return;
        release = std::move(it->clip);
        _voices.erase(it);
    }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard guard(AudioLock());
    return voice != 0 && FindVoice(voice) != nullptr;
}

double AudioMixer::Time(VoiceId voice) const {
    std::lock_guard guard(AudioLock());
    const Voice* v = FindVoice(voice);
    return v ? v->gameTime : 0.0;
}

// Moves both clocks together and clears renderDone, so a voice the device had already played out
// is heard again from the new position.
void AudioMixer::SetTime(VoiceId voice, double seconds) {
    std::lock_guard guard(AudioLock());
    if (Voice* v = FindVoice(voice)) {
        v->gameTime = std::clamp(seconds, 0.0, ExactLength(*v->clip));
        v->renderFrame = v->gameTime * v->clip->Frequency();
        v->renderDone = false;
    }
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard guard(AudioLock());
    if (Voice* v = FindVoice(voice)) v->volume = std::max(0.0f, volume);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard guard(AudioLock());
    if (Voice* v = FindVoice(voice)) v->loop = loop;
}

int AudioMixer::PlayingCount() const {
    std::lock_guard guard(AudioLock());
    return static_cast<int>(_voices.size());
}

void AudioMixer::OnFrame(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::Input) Advance(engine.GetTime().UnscaledDeltaTime());
}

// Clips of ended voices are released after the lock is dropped, so freeing a large one does not
// hold up the device's callback.
void AudioMixer::Advance(double seconds) {
    {
        std::lock_guard guard(AudioLock());
        AdvanceVoices(seconds);
    }
    _finished.clear();
}

void AudioMixer::AdvanceVoices(double seconds) {
    for (auto& v : _voices) {
        const double length = ExactLength(*v.clip);
        // Less than half a sample frame left counts as the end: float times do not add up exactly.
        const double slack = 0.5 / v.clip->Frequency();
        v.gameTime += seconds;
        if (v.loop) {
            // Overshoot carries into the next round: in a 2 second clip, 2.04 becomes 0.04. A time
            // just short of the end, such as 1.999995 at 48000 Hz, would come out slightly
            // negative after the slack is taken off, so max makes it 0.
            if (v.gameTime >= length - slack)
                v.gameTime = std::max(0.0, std::fmod(v.gameTime + slack, length) - slack);
        } else if (v.gameTime >= length - slack) {
            // Moving the clip out leaves it null, which marks the voice for the erase after the
            // loop; erasing here would upset the iteration.
            _finished.push_back(std::move(v.clip));
        }
    }
    std::erase_if(_voices, [](const Voice& v) { return v.clip == nullptr; });
}

// Adds one voice to `out`, resampling by linear interpolation. The caller holds AudioLock(). A
// 24000 Hz clip has a step of 0.5, so every second output frame falls halfway between two clip
// frames.
void AudioMixer::MixVoice(Voice& v, std::span<float> out) {
    const AudioClip& clip = *v.clip;
    const int channels = clip.Channels();
    const std::int64_t frames = clip.SampleFrames();
    const double step = static_cast<double>(clip.Frequency()) / kOutputFrequency;
    const float gain = v.volume * _masterVolume.load();
    const std::size_t outFrames = out.size() / kOutputChannels;
    auto at = [&](std::int64_t frame, int channel) {
        return clip.Sample(static_cast<std::size_t>(frame * channels + channel));
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        if (v.renderFrame >= static_cast<double>(frames)) {
            if (!v.loop) {
                // The voice stays in the list, silent, until its game time runs out, so IsPlaying
                // does not depend on how far the device has got.
                v.renderDone = true;
                return;
            }
            // The fraction past the end is kept, so the loop does not drift: in a clip of 100
            // frames, 100.4 continues at 0.4.
            v.renderFrame = std::fmod(v.renderFrame, static_cast<double>(frames));
        }
        auto index = static_cast<std::int64_t>(v.renderFrame);
        float frac = static_cast<float>(v.renderFrame - static_cast<double>(index));
        std::int64_t next = index + 1;
        // The last frame blends into the first one when looping, and otherwise into itself, so
        // nothing past the clip is read.
        if (next >= frames) next = v.loop ? 0 : index;
        float left, right;
        if (channels == 1) {
            left = right = Lerp(at(index, 0), at(next, 0), frac);
        } else {
            // Clips with more than two channels are heard through their first two only.
            left = Lerp(at(index, 0), at(next, 0), frac);
            right = Lerp(at(index, 1), at(next, 1), frac);
        }
        out[i * 2] += left * gain;
        out[i * 2 + 1] += right * gain;
        v.renderFrame += step;
    }
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard guard(AudioLock());
    for (auto& v : _voices)
        if (!v.renderDone) MixVoice(v, out);
    // Limited after all voices are summed, since together they can pass full scale: 0.8 + 0.5 is
    // cut to 1.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    if (_fadeOut.load()) {
        const std::size_t frames = out.size() / kOutputChannels;
        for (std::size_t i = 0; i < frames; ++i) {
            // Falls from 240/240 to 0 over 240 frames, possibly across several buffers. _fadeLeft
            // then stays at 0, which keeps later buffers silent until Started rewinds it.
            const float gain = static_cast<float>(_fadeLeft) / kFadeFrames;
            out[i * 2] *= gain;
            out[i * 2 + 1] *= gain;
            if (_fadeLeft > 0) --_fadeLeft;
        }
        if (_fadeLeft == 0) _fadedOut.store(true);
    }
}

}  // namespace gf
