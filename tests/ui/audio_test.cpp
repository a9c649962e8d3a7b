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
        scene().VisitActive([&](Object& o) {
            if (auto* s = o.GetComponent<AudioSource>(); s && s->IsPlaying()) ++n;
        });
        return n;
    }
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
    EXPECT_EQ(sub->Name(), "A10250");
    EXPECT_EQ(sub->SampleFrames(), 250);
    EXPECT_EQ(sub->Channels(), 1);
    EXPECT_EQ(sub->Frequency(), 1000);
    float first = 0;
    sub->GetData(0, std::span<float>(&first, 1));
    EXPECT_FLOAT_EQ(first, 10.0f / 500);
    EXPECT_TRUE(log.Contains("PLAY 10 250"));
}

TEST_F(AudioTest, TwoEffectsInOneFramePlayToTheirEndsAndTheirPlayersGo) {
    Audio::PlaySound(*engine, Clip("short", 200));  // 0.2 s
    Audio::PlaySound(*engine, Clip("long", 500));   // 0.5 s
    Step(1, 0.1);
    EXPECT_EQ(PlayingSources(), 2);
    Step(2, 0.1);
    EXPECT_EQ(PlayingSources(), 1);
    Step(3, 0.1);
    EXPECT_EQ(PlayingSources(), 0);
    Step(1, 0.1);
    EXPECT_EQ(scene().Root().ChildCount(), 0u) << "temporary players are destroyed after their clip";
}

}  // namespace
}  // namespace gf
