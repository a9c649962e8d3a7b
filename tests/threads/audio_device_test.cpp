#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/systems/engine_systems.h"

// The audio device mixes on SDL's audio thread while the game thread plays, retunes and stops voices.
namespace gf {
namespace {

std::shared_ptr<AudioClip> Constant(float value, int frames, int channels, int frequency) {
    auto clip = AudioClip::Create("c", frames, channels, frequency);
    std::vector<float> s(static_cast<std::size_t>(frames * channels), value);
    clip->SetData(0, s);
    return clip;
}

// An unknown driver stands in for a machine without a sound card: the mixer falls back to SDL's
// silent dummy driver, whose thread still calls the mixer like a real device.
class DummyDevice {
public:
    DummyDevice() { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }
    ~DummyDevice() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(AudioDeviceThread, OpensTheDummyDriverWhenNoDeviceOpensAndStaysSilentOtherwise) {
    DummyDevice dummy;
    LogCapture log;
    {
        AudioMixer mixer;
        EXPECT_TRUE(mixer.OpenDevice());
        EXPECT_TRUE(mixer.HasDevice());
        EXPECT_EQ(mixer.DriverName(), "dummy");
        EXPECT_TRUE(mixer.OpenDevice());
        // Voices behave as without a device, while the device thread mixes them.
        VoiceId id = mixer.Play(Constant(0.2f, 4800, 1, 48000), 1, false);
        for (int i = 0; i < 5; ++i) mixer.Advance(0.01);
        EXPECT_TRUE(mixer.IsPlaying(id));
        for (int i = 0; i < 5; ++i) mixer.Advance(0.01);
        EXPECT_FALSE(mixer.IsPlaying(id));
        mixer.CloseDevice();
        EXPECT_FALSE(mixer.HasDevice());
    }
    int lines = 0;
    for (auto& line : log.Lines())
        lines += line.find("playing silently with the dummy driver") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Errors().empty());
}

// Opening off the start-up path: frames run while a worker tries the default device; the result,
// and here the dummy fallback, is taken on the main thread at a frame's start.
TEST(AudioDeviceThread, OpensInTheBackgroundWhileFramesRunAndFallsBackOnTheMainThread) {
    DummyDevice dummy;
    LogCapture log;
    Engine::Options options;
    options.persistentStore = false;
    Engine engine(options, CreateEngineSystems);
    AudioMixer& mixer = AudioMixer::Of(engine);
    mixer.OpenDeviceInBackground(engine);
    VoiceId id = mixer.Play(Constant(0.2f, 4800, 1, 48000), 1, false);  // 0.1 s
    engine.Frame(0.05);
    EXPECT_TRUE(mixer.IsPlaying(id)) << "a voice keeps its timing while the device opens";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mixer.HasDevice() && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(mixer.HasDevice());
    EXPECT_FALSE(mixer.IsOpening());
    EXPECT_EQ(mixer.DriverName(), "dummy");
    mixer.CloseDevice();
    // An earlier fallback in this process must not leave SDL pinned to the dummy driver: the worker
    // tries the real device again and falls back once more.
    int lines = 0;
    for (auto& line : log.Lines())
        lines += line.find("playing silently with the dummy driver") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Closing (the engine stopping its workers) while the worker still opens waits for it and closes
// what it opened; the result that arrives later through the queue opens nothing.
TEST(AudioDeviceThread, ClosingWhileTheDeviceOpensInTheBackgroundLeavesNothingOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        Engine::Options options;
        options.persistentStore = false;
        Engine engine(options, CreateEngineSystems);
        AudioMixer& mixer = AudioMixer::Of(engine);
        mixer.OpenDeviceInBackground(engine);
        mixer.CloseDevice();
        EXPECT_FALSE(mixer.IsOpening());
        engine.Frame(0.01);
        EXPECT_FALSE(mixer.HasDevice());
        mixer.OpenDeviceInBackground(engine);  // and once more, left to the engine's teardown
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceThread, GameThreadChangesVoicesWhileTheDeviceMixes) {
    DummyDevice dummy;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.OpenDevice());
    auto shortClip = Constant(0.1f, 480, 1, 48000);   // 10 ms
    auto longClip = Constant(0.1f, 48000, 2, 44100);  // resampled on the device thread
    const VoiceId looping = mixer.Play(longClip, 0.5f, true);
    std::vector<VoiceId> played;
    // Long enough for the device thread (one 1024-frame buffer every ~21 ms) to mix many times
    // while voices come and go.
    for (int i = 0; i < 120; ++i) {
        played.push_back(mixer.Play(shortClip, 1, false));
        mixer.SetVolume(looping, static_cast<float>(i % 10) / 10);
        mixer.SetTime(looping, 0.01 * (i % 50));
        if (i % 3 == 0) mixer.Stop(played[static_cast<std::size_t>(i / 3)]);
        mixer.SetMasterVolume(i % 2 ? 1.0f : 0.5f);
        mixer.Advance(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(mixer.IsPlaying(looping));
    mixer.Advance(1.0);  // every short voice has ended, the loop plays on
    EXPECT_EQ(mixer.PlayingCount(), 1);
    mixer.Stop(looping);
    EXPECT_EQ(mixer.PlayingCount(), 0);
    mixer.CloseDevice();
}

}  // namespace
}  // namespace gf
