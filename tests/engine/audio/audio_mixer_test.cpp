/*
 * Checks how the mixer turns playing clips into interleaved stereo output at 48 kHz. Play starts a
 * voice, and Mix sums the voices into the caller's buffer, applying volume, resampling and
 * clamping. A voice has two positions: Mix moves the one heard on the device, while Advance moves
 * the one the game sees through Time and IsPlaying.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/math.h"

namespace gf {
namespace {

// Makes a clip whose samples all have one value, so the expected mix doesn't depend on the
// position read.
std::shared_ptr<AudioClip> Constant(float value, int frames, int channels, int frequency) {
    auto clip = AudioClip::Create("c", frames, channels, frequency);
    std::vector<float> s(static_cast<std::size_t>(frames * channels), value);
    clip->SetData(0, s);
    return clip;
}

TEST(AudioMixer, SilentWithoutVoicesAndMixesMonoToBothChannels) {
    AudioMixer mixer;
    // The nonzero fill proves that Mix overwrites the buffer even when no voice is playing.
    std::vector<float> out(64, 3.0f);
    mixer.Mix(out);
    for (float v : out) EXPECT_EQ(v, 0.0f);

    mixer.Play(Constant(0.5f, 100, 1, 48000), 0.5f, false);
    auto stereo = AudioClip::Create("s", 100, 2, 48000);
    std::vector<float> lr;
    for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.1f, -0.3f});
    stereo->SetData(0, lr);
    mixer.Play(stereo, 1.0f, false);
    mixer.Mix(out);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        // The mono voice gives 0.5 * 0.5 = 0.25 on both sides; the stereo one adds 0.1 left and
        // -0.3 right, making 0.35 and -0.05.
        EXPECT_FLOAT_EQ(out[i], 0.35f);
        EXPECT_FLOAT_EQ(out[i + 1], -0.05f);
    }
}

TEST(AudioMixer, LoudSumsAreClampedAndFinishedClipsFallSilent) {
    AudioMixer mixer;
    mixer.Play(Constant(0.8f, 10, 1, 48000), 1, false);
    mixer.Play(Constant(0.8f, 10, 1, 48000), 1, false);
    std::vector<float> out(2 * 16);
    mixer.Mix(out);
    // 0.8 + 0.8 = 1.6 is limited to 1. The clips last ten frames, so frame 9 is the last loud one
    // and the rest of the same buffer must be silent.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 9], 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 15 + 1], 0.0f);
    // Still playing as far as the game knows: the game's clock decides, not the device.
    EXPECT_EQ(mixer.PlayingCount(), 2);
}

TEST(AudioMixer, ResamplesOtherRatesByLinearInterpolation) {
    // A 24 kHz ramp: every second output frame falls halfway between two clip frames.
    AudioMixer mixer;
    // Output frame i reads clip position i / 2, worth 0.05 * i. Fourteen frames stop at position
    // 6.5, still between two real clip frames, so the clip's end plays no part.
    auto ramp = AudioClip::Create("ramp", 8, 1, 24000);
    ramp->SetData(0, std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
    mixer.Play(ramp, 1, false);
    std::vector<float> out(2 * 14);
    mixer.Mix(out);
    for (int i = 0; i < 14; ++i) EXPECT_NEAR(out[2 * i], 0.05f * i, 1e-6) << i;

    // A 1 kHz sine at 44.1 kHz comes out as a 1 kHz sine at 48 kHz.
    AudioMixer second;
    const int rate = 44100;
    auto sine = AudioClip::Create("sine", rate / 10, 1, rate);
    std::vector<float> s(static_cast<std::size_t>(rate / 10));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(2 * kPi * 1000.0f * static_cast<float>(i) / rate);
    sine->SetData(0, s);
    second.Play(sine, 1, false);
    std::vector<float> wave(2 * 4800);
    second.Mix(wave);
    double worst = 0;
    // Compares 4000 of the 4800 frames, which keeps clear of the end of the clip. Linear
    // interpolation of this sine is off by at most about 0.0025, well under the limit.
    for (int i = 0; i < 4000; ++i)
        worst = std::max(worst, std::abs(wave[2 * i] - std::sin(2 * M_PI * 1000.0 * i / 48000.0)));
    EXPECT_LT(worst, 0.01);
}

TEST(AudioMixer, LoopingVoicesWrapOnTheDeviceAndInGameTime) {
    AudioMixer mixer;
    auto clip = AudioClip::Create("l", 4, 1, 48000);
    clip->SetData(0, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    VoiceId id = mixer.Play(clip, 1, true);
    std::vector<float> out(2 * 10);
    mixer.Mix(out);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]);
    mixer.Advance(5.0 / 48000.0);
    EXPECT_TRUE(mixer.IsPlaying(id));
    // Five frames into a four-frame loop is frame 1. The ten frames already mixed don't count:
    // with them the position would be 15 mod 4 = 3.
    EXPECT_NEAR(mixer.Time(id), 1.0 / 48000.0, 1e-9);
}

}  // namespace
}  // namespace gf
