/*
 * Checks sound effects from the call to the audio sources that play them. Tests make short clips,
 * hand them to Audio with the engine, and step time in tenths of a second while counting playing
 * sources and the scene's root children, which are the players. The sound setting reaches Audio
 * through the engine's store, so a test changes it by saving a settings profile.
 */
#include <gtest/gtest.h>

#include "content/settings_player_profile.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"
#include "ui/audio.h"

namespace gf {
namespace {

class AudioTest : public test::EngineTest {
protected:
    int PlayingSources() {
        int n = 0;
        // Only active objects are visited, so a source on an inactive object is not counted.
        scene().VisitActive([&](Object& o) {
            if (auto* s = o.GetComponent<AudioSource>(); s && s->IsPlaying()) ++n;
        });
        return n;
    }
    // At 1000 Hz with one channel, a frame lasts a millisecond, so 200 frames play for 0.2 s.
    // Sample i holds i / frames, so its value tells where in the clip it came from.
    std::shared_ptr<AudioClip> Clip(const char* name, int frames) {
        auto clip = AudioClip::Create(name, frames, 1, 1000);
        std::vector<float> ramp(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
        clip->SetData(0, ramp);
        return clip;
    }
};

TEST_F(AudioTest, SoundEffectsOffPlaysMakesAndLogsNothing) {
    SettingsPlayerProfile settings(engine->Store());
    settings.Load();
    settings.soundEffects = false;
    settings.Save();
    LogCapture log;
    Audio::PlaySound(*engine, Clip("A", 500));
    Audio::PlaySoundRegion(*engine, Clip("A", 500), 10, 250);
    Step();
    EXPECT_EQ(PlayingSources(), 0);
    EXPECT_EQ(scene().Root().ChildCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, SubclipNameRunsNumbersTogetherAndCopiesSamples) {
    auto source = Clip("A", 500);
    LogCapture log;
    auto sub = Audio::MakeSubclip(*source, 10, 250);
    // The name is the clip's name, the start frame and the length in frames with nothing between
    // them: A, 10, 250.
    EXPECT_EQ(sub->Name(), "A10250");
    EXPECT_EQ(sub->SampleFrames(), 250);
    EXPECT_EQ(sub->Channels(), 1);
    EXPECT_EQ(sub->Frequency(), 1000);
    float first = 0;
    sub->GetData(0, std::span<float>(&first, 1));
    // The subclip's first sample is the source's frame 10, and 10 / 500 = 0.02.
    EXPECT_FLOAT_EQ(first, 10.0f / 500);
    EXPECT_TRUE(log.Contains("PLAY 10 250"));
}

// Players that have played their effect are given the next ones; a burst of more effects than the
// kept players (eight) gets players of its own, which go after their clip.
TEST_F(AudioTest, TwoEffectsInOneFramePlayToTheirEndsAndTheirPlayersAreReused) {
    Audio::PlaySound(*engine, Clip("short", 200));  // 0.2 s
    Audio::PlaySound(*engine, Clip("long", 500));   // 0.5 s
    Step(1, 0.1);
    EXPECT_EQ(PlayingSources(), 2);
    Step(2, 0.1);
    EXPECT_EQ(PlayingSources(), 1);
    // 0.6 s have now passed, beyond the end of the longer clip.
    Step(3, 0.1);
    EXPECT_EQ(PlayingSources(), 0);
    Step(1, 0.1);
    EXPECT_EQ(scene().Root().ChildCount(), 2u);

    Audio::PlaySound(*engine, Clip("again", 200));
    Step(1, 0.1);
    EXPECT_EQ(PlayingSources(), 1);
    EXPECT_EQ(scene().Root().ChildCount(), 2u) << "an idle player plays the next effect";
    Step(2, 0.1);

    // Two players are idle, so ten effects add eight more. Once the clips end, the two beyond the
    // kept eight are removed.
    for (int i = 0; i < 10; ++i) Audio::PlaySound(*engine, Clip("burst", 200));
    Step(1, 0.1);
    EXPECT_EQ(PlayingSources(), 10);
    EXPECT_EQ(scene().Root().ChildCount(), 10u);
    Step(3, 0.1);
    EXPECT_EQ(PlayingSources(), 0);
    EXPECT_EQ(scene().Root().ChildCount(), 8u) << "the players past the kept ones go after their clip";
}

// The setting is read once per change of the store, and a change counts from the next effect.
TEST_F(AudioTest, ASettingsChangeCountsFromTheNextEffect) {
    std::vector<std::string> heard;
    auto hearing = Audio::Played(*engine).Add([&](const std::string& clip) { heard.push_back(clip); });
    SettingsPlayerProfile settings(engine->Store());
    settings.Load();
    // The sequence covers switching off, saving an unchanged value and switching on again.
    for (bool on : {true, false, false, true}) {
        settings.soundEffects = on;
        settings.Save();
        heard.clear();
        Audio::PlaySound(*engine, Clip("A", 100));
        Audio::PlaySound(*engine, Clip("B", 100));
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{};
        EXPECT_EQ(heard, expected) << on;
    }
}

}  // namespace
}  // namespace gf
