/*
 * Builds the settings dialog, its toggles and the music player on an engine and follows a change
 * from the click to the stored JSON and the sound. A toggle click saves the profile and raises
 * Changed, and the audio follows at once. The dialog reads the store when it opens, so a test that
 * needs a certain state writes the JSON after SetUp and before Open. Results are read back from
 * outside the dialog: from the store, from the mixer's output and from the list of clips played.
 * The last test repeats the path over two engines that share a data folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/configuration_data.h"
#include "content/settings_player_profile.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/store/key_value_store.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "scenes/settings_builder.h"
#include "support/engine_fixture.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"
#include "ui/music.h"
#include "ui/settings_dialog.h"
#include "ui/two_picture_toggle.h"

namespace gf {
namespace {

// Must be the key SettingsPlayerProfile loads from, or the JSON the tests write would have no
// effect.
constexpr const char* kSettingsKey = "Pelmora.Glyphfield.SettingsPlayerProfileModel";

class SettingsTest : public test::EngineTest {
protected:
    void SetUp() override { Build(); }
    // Only the settings parts are built and no play screen is pushed, so the stack is empty until
    // the dialog opens. The closing step lets the components start, after which the music is
    // already playing.
    void Build() {
        config = ConfigurationData::Load(engine->GetResources());
        Object* root = scene().CreateObject("Canvas");
        Object* play = root->CreateChild("GameCanvas");
        stack = root->CreateChild("Stack")->AddComponent<GameObjectStackController>();
        parts = BuildSettings(*play, *root, *stack, *config, buttonImages);
        heard = Audio::Played(*engine).Add([this](const std::string& clip) { sounds.push_back(clip); });
        Step();
    }
    // Loads a fresh profile each time, so it shows what was really saved and not what the dialog
    // holds in memory.
    SettingsPlayerProfile Stored() {
        SettingsPlayerProfile s(engine->Store());
        s.Load();
        return s;
    }
    widgets::Toggle& SoundToggle() { return *parts.dialog->GetRefs().soundEffectsToggle; }
    widgets::Toggle& MusicToggle() { return *parts.dialog->GetRefs().musicToggle; }
    AudioSource& Source() { return *parts.music->GetObject().GetComponent<AudioSource>(); }
    // Loudest sample of the next tenth of a second the mixer renders, as a device would hear it.
    float MixerPeak() {
        // A tenth of a second of frames, with one sample for each channel. At 48000 frames a
        // second and two channels, for example, that makes 9600 floats.
        std::vector<float> out(AudioMixer::kOutputFrequency / 10 * AudioMixer::kOutputChannels);
        AudioMixer::Of(*engine).Mix(out);
        float peak = 0;
        // Samples swing to both sides of zero, so the loudest one may be negative.
        for (float v : out) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    // Half a second lets the opening animation finish before a test looks at the panel.
    void Open() {
        parts.dialog->Show();
        StepSeconds(0.5);
    }
    // Counts just the button clip, so other sounds heard meanwhile do not matter.
    int Clicks() const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), config->sound.buttonPress));
    }

    std::shared_ptr<const ConfigurationData> config;
    GameObjectStackController* stack = nullptr;
    std::vector<Image*> buttonImages;
    SettingsParts parts;
    std::vector<std::string> sounds;
    Connection heard;
};

TEST_F(SettingsTest, MusicPlaysThroughTheMixerAndStopsAtOnceWhenSwitchedOff) {
    // Effects off, so the toggles' clicks do not sound over the music.
    engine->Store().SetString(kSettingsKey, R"({"soundEffects":false,"music":true})");
    ASSERT_NE(Source().Clip(), nullptr) << "the packaged music loop";
    EXPECT_TRUE(Source().IsPlaying());
    EXPECT_GT(MixerPeak(), 0.01f);
    Open();
    MusicToggle().OnClicked();
    EXPECT_FALSE(Source().IsPlaying());
    // Comparing with exactly zero works only because the effects are off. The toggle's own click
    // would otherwise be in this buffer.
    EXPECT_EQ(MixerPeak(), 0.0f) << "silent from the very next buffer";
    EXPECT_FALSE(Stored().music);

    MusicToggle().OnClicked();
    EXPECT_TRUE(Source().IsPlaying());
    EXPECT_GT(MixerPeak(), 0.01f);
    StepSeconds(1.0);
    float before = Source().PlaybackTime();
    // A restart would set the playback time back to the beginning, below the value noted before.
    parts.music->ApplySettings(Stored());
    EXPECT_GE(Source().PlaybackTime(), before) << "applying the same choice does not restart the tune";
}

TEST_F(SettingsTest, OpeningOnlyReadsAndAChangeKeepsTheOtherStoredFields) {
    engine->Store().SetString(kSettingsKey,
                              R"({"soundEffects":true,"music":false,"notificationsRequests":false})");
    // The raw text is kept, not the parsed values, so even a rewrite with equal settings in
    // another form would be noticed.
    std::string before = *engine->Store().GetString(kSettingsKey);
    int changes = 0;
    auto c = parts.dialog->Changed.Add([&](const SettingsPlayerProfile&) { ++changes; });
    Open();
    EXPECT_TRUE(SoundToggle().isOn());
    EXPECT_FALSE(MusicToggle().isOn());
    // The pictures show the stored state once the panel is up.
    EXPECT_FLOAT_EQ(SoundToggle().GetRefs().activeImage->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(SoundToggle().GetRefs().inactiveImage->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(MusicToggle().GetRefs().activeImage->GetColor().a, 0.0f);
    EXPECT_EQ(*engine->Store().GetString(kSettingsKey), before);
    EXPECT_EQ(changes, 0);

    SoundToggle().OnClicked();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Stored().soundEffects);
    // A click has to change one field of the loaded profile and save the rest with it. Building a
    // new profile from the two toggles would lose this value.
    EXPECT_FALSE(Stored().notificationsRequests) << "kept as stored";
}

TEST_F(SettingsTest, SwitchingSoundEffectsOffSilencesItsOwnClickAndTheClose) {
    Open();
    int afterOpen = Clicks();
    EXPECT_EQ(afterOpen, 1) << "the open click";
    // The new state must be saved before the click sound is requested, or the toggle would still
    // be heard while switching off.
    SoundToggle().OnClicked();  // off: the state changes before the click
    parts.dialog->Hide();
    StepSeconds(0.5);
    EXPECT_EQ(Clicks(), afterOpen);
    Open();
    SoundToggle().OnClicked();  // on again: heard
    // Closing and reopening with effects off were silent, so the count goes from 1 to 2 by this
    // click alone.
    EXPECT_EQ(Clicks(), afterOpen + 1);
}

TEST_F(SettingsTest, TheBackKeyClosesTheDialogAndDoesNothingOnThePlayScreen) {
    auto& lifecycle = ApplicationLifecycle::Of(*engine);
    // The result tells whether something handled the key. With no dialog open nothing does.
    EXPECT_FALSE(lifecycle.PressBack());
    Open();
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_TRUE(lifecycle.PressBack());
    // Closing is animated, so the stack is checked only after it has had time to finish.
    StepSeconds(0.5);
    EXPECT_EQ(stack->Count(), 0u);
    EXPECT_FALSE(parts.dialog->IsShown());
    EXPECT_FALSE(lifecycle.PressBack());
}

TEST_F(SettingsTest, PressingTheSettingsButtonOpensTheDialog) {
    parts.settingsButton->Press();
    StepSeconds(0.5);
    EXPECT_TRUE(parts.dialog->IsShown());
    EXPECT_TRUE(parts.dialog->GetObject().ActiveInHierarchy());
    // Full scale means the opening animation has run to its end.
    EXPECT_FLOAT_EQ(parts.dialog->Rect().LocalScale().x, 1.0f);
    EXPECT_EQ(buttonImages.size(), 1u) << "the button takes the collection colour";
}

// The choice survives a restart: a new engine on the same data folder starts without music.
TEST(SettingsRestartTest, MusicOffStaysOffInTheNextRun) {
    // Declared outside the loop so that the folder outlives both engines. Each engine is destroyed
    // at the end of its pass, so the second can know the choice only from what the first left on
    // disk.
    test::TempDir dir;
    for (int run = 0; run < 2; ++run) {
        Engine::Options options;
        options.dataDirectory = dir.Path();
        options.assetsDirectory = test::AssetsDir();
        Engine engine(options, CreateEngineSystems);
        auto config = ConfigurationData::Load(engine.GetResources());
        Object* root = engine.ActiveScene().CreateObject("Canvas");
        std::vector<Image*> images;
        auto* stack = root->CreateChild("Stack")->AddComponent<GameObjectStackController>();
        SettingsParts parts = BuildSettings(*root->CreateChild("GameCanvas"), *root, *stack, *config, images);
        // One frame starts the components, and the music applies the stored choice without the
        // dialog being opened.
        engine.Frame(1.0 / 60);
        AudioSource& source = *parts.music->GetObject().GetComponent<AudioSource>();
        if (run == 0) {
            // Nothing is stored in the first run, so this also shows that music is on by default.
            EXPECT_TRUE(source.IsPlaying());
            parts.dialog->Show();
            // No frame runs between showing the dialog and the click: the toggle works at once,
            // without waiting for the animation.
            parts.dialog->GetRefs().musicToggle->OnClicked();
            EXPECT_FALSE(source.IsPlaying());
        } else {
            EXPECT_FALSE(source.IsPlaying());
        }
    }
}

}  // namespace
}  // namespace gf
