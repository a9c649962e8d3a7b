/*
 * Checks audio playback against game time rather than real time. The fixture's engine is stepped a
 * known number of 1/60 s frames, so a test can say in which frame a sound ends. Each source sits
 * on its own object and plays its clip plus any number of one-shots, while the engine's AudioMixer
 * counts the sounds of all sources together. The last test leaves the fixture aside and builds its
 * own Engine over a temporary assets folder, to load a clip by path through AudioLibrary.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_file.h"
#include "engine/log/log.h"
#include "engine/systems/engine_systems.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class AudioSourceTest : public test::EngineTest {
protected:
    // 0.5 s at 48 kHz: 30 frames of 1/60 s.
    std::shared_ptr<AudioClip> clip = AudioClip::Create("half", 24000, 1, 48000);

    // Each call creates a new object, but all sources share the one fixture clip until a test
    // gives them another.
    AudioSource* MakeSource(const char* name = "speaker") {
        auto* source = Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
};

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthInGameTime) {
    auto* source = MakeSource();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Step(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 29.0 / 60.0, 1e-4);
    // One frame is 48000 / 60 = 800 samples, so 29 frames stand at 23200 of the clip's 24000 and
    // the 30th reaches the end.
    EXPECT_EQ(source->TimeSamples(), 29 * 800);
    Step(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioMixer::Of(*engine).PlayingCount(), 0);
}

TEST_F(AudioSourceTest, LoopingPlaysOnAndStopEndsIt) {
    auto* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    Step(45);
    EXPECT_TRUE(source->IsPlaying());
    // 45 frames are 0.75 s; one full pass of 0.5 s is taken off, which leaves 0.25 s into the
    // second.
    EXPECT_NEAR(source->PlaybackTime(), 0.25, 1e-4);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Turning looping off mid-play lets the current pass finish.
    source->Play();
    Step(10);
    source->SetLoop(false);
    // 10 + 19 = 29 frames into the pass, one short of its end, so the sound stops on the next
    // step.
    Step(19);
    EXPECT_TRUE(source->IsPlaying());
    Step(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndSeekMovesThePosition) {
    auto* source = MakeSource();
    source->Play();
    Step(20);
    // Without a restart the two runs of 20 frames would add up to 40 and pass the end at 30.
    source->Play();
    Step(20);
    EXPECT_TRUE(source->IsPlaying());
    // 0.45 s plus 3 frames (0.05 s) reaches the clip's 0.5 s.
    source->SetPlaybackTime(0.45f);
    Step(3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TwoEffectsStartedTogetherBothPlayToTheirEnds) {
    auto* a = MakeSource("a");
    auto* b = MakeSource("b");
    // 12000 frames at 48 kHz last 0.25 s, as long as the one-shot below, so both must end on frame
    // 15 while a's own clip runs to frame 30.
    b->SetClip(AudioClip::Create("quarter", 12000, 2, 48000));
    a->Play();
    b->Play();
    a->PlayOneShot(AudioClip::Create("shot", 6000, 1, 24000));  // 0.25 s
    EXPECT_EQ(AudioMixer::Of(*engine).PlayingCount(), 3);
    Step(14);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(a->PlayingOneShots(), 1);
    Step(1);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(a->PlayingOneShots(), 0);
    Step(15);
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
    auto* a = MakeSource("a");
    auto* b = MakeSource("b");
    a->Play();
    a->PlayOneShot(clip);
    b->Play();
    a->GetObject().SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    // Both of a's sounds, the clip and the one-shot, are gone; the one left is b's.
    EXPECT_EQ(AudioMixer::Of(*engine).PlayingCount(), 1);
    b->GetObject().Destroy();
    // b has played far less than its 30 frames, so only the destruction can have ended its sound.
    Step(1);
    EXPECT_EQ(AudioMixer::Of(*engine).PlayingCount(), 0);
    // An inactive source does not start.
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AudioSourceTest, NoClipOrEmptyClipPlaysNothing) {
    auto* source = Create("s")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(AudioClip::Create("empty", 0, 1, 48000));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->PlayingOneShots(), 0);
}

TEST_F(AudioSourceTest, ClipOutlivesItsLastOwnerWhilePlaying) {
    auto* source = MakeSource();
    source->Play();
    // A weak pointer watches the clip without keeping it alive. Once the source and the fixture
    // let go, the sound being played is what still holds it.
    std::weak_ptr<AudioClip> watch = clip;
    source->SetClip(nullptr);
    clip.reset();
    EXPECT_FALSE(watch.expired());
    Step(30);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioLibrary, LoadsFromResourcesOnceAndLogsMissingOnce) {
    test::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Sounds");
    auto clip = AudioClip::Create("x", 4800, 1, 48000);
    std::string error;
    ASSERT_TRUE(WriteWavFile(assets.Path() / "Sounds" / "chime.wav", *clip, WavSampleFormat::Pcm16, error));
    Engine::Options options;
    options.assetsDirectory = assets.Path();
    Engine engine(options, CreateEngineSystems);

    auto& library = AudioLibrary::Of(engine);
    auto a = library.Load("Sounds/chime");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "chime");
    EXPECT_FLOAT_EQ(a->Length(), 0.1f);
    // Compares the shared pointers, so the second load must return the very same clip and not an
    // equal copy.
    EXPECT_EQ(library.Load("Sounds/chime"), a);

    LogCapture log;
    EXPECT_EQ(library.Load("Sounds/none"), nullptr);
    EXPECT_EQ(library.Load("Sounds/none"), nullptr);
    EXPECT_EQ(library.Load("../escape"), nullptr);
    // Three failed loads give two errors: the repeated missing path is not logged again.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("Sounds/none"));
}

}  // namespace
}  // namespace gf
