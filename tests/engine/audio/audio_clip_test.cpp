/*
 * Exercises audio clips and the WAV reader and writer through the float samples a caller sees.
 * Clip tests build a clip with Create, FromSamples, FromPcm16 or FromRegion, then go through
 * SetData and GetData, where offsets count sample frames and buffers hold interleaved channel
 * values. WAV tests either round-trip a clip through WriteWavFile and ReadWavFile or assemble raw
 * bytes with WavHeader and WriteBytes, so that odd, damaged and mislabelled files can be fed in.
 * Files go into a TempDir local to the test. A failed read shows as a null clip plus a filled
 * error string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_file.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// 24000 frames at 48000 Hz last 0.5 s whatever the channel count, since a frame holds one value
// per channel.
TEST(AudioClip, CreateGivesSilentClipWithItsShape) {
    auto clip = AudioClip::Create("tick", 24000, 2, 48000);
    EXPECT_EQ(clip->Name(), "tick");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 48000);
    EXPECT_EQ(clip->SampleFrames(), 24000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // Filled with 9 beforehand, so the zeros found afterwards must have been written by GetData.
    // Ten floats are five stereo frames.
    std::vector<float> out(10, 9.0f);
    EXPECT_TRUE(clip->GetData(100, out));
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

// GetData reports whether the whole request lay inside the clip, but it fills the buffer either
// way, with silence for frames that don't exist.
TEST(AudioClip, DataIsInterleavedAndOffsetCountsSampleFrames) {
    auto clip = AudioClip::Create("c", 4, 2, 8000);
    const std::vector<float> all{0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f};
    ASSERT_TRUE(clip->SetData(0, all));

    struct Case {
        int offset;
        std::size_t count;
        bool whole;
        std::vector<float> expected;
    };
    // The clip has four stereo frames, 0 to 3. Offset -1 with four values covers frames -1 and 0,
    // so a silent frame comes first and then 0.1, -0.1; offset 9 lies wholly outside and gives
    // only silence.
    const Case cases[] = {
        {1, 4, true, {0.2f, -0.2f, 0.3f, -0.3f}}, {3, 2, true, {0.4f, -0.4f}},
        {3, 4, false, {0.4f, -0.4f, 0, 0}},  // past the end reads silence
        {-1, 4, false, {0, 0, 0.1f, -0.1f}},      {9, 2, false, {0, 0}},
    };
    for (const auto& c : cases) {
        // The 7s would show through if any part of the buffer were left unwritten.
        std::vector<float> out(c.count, 7.0f);
        EXPECT_EQ(clip->GetData(c.offset, out), c.whole) << "offset " << c.offset;
        EXPECT_EQ(out, c.expected) << "offset " << c.offset;
    }

    // Writes outside the clip are dropped without touching neighbours.
    const std::vector<float> tail{0.9f, 0.9f, 0.8f, 0.8f};
    // Two frames at offset 3 of a four-frame clip: 0.9, 0.9 lands in frame 3, while 0.8, 0.8 would
    // be frame 4 and is dropped. The false result reports a partial write, not a refused one.
    EXPECT_FALSE(clip->SetData(3, tail));
    std::vector<float> out(8);
    clip->GetData(0, out);
    EXPECT_EQ(out, (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.9f, 0.9f}));
}

TEST(AudioClip, SubclipCopiesARegionOfSampleFrames) {
    // What the game's region playback does: a new clip from `length` frames at `offset`.
    auto source = AudioClip::Create("swell", 1000, 2, 44100);
    std::vector<float> ramp(2000);
    // The value encodes its own index, so a sample read later tells exactly where it came from.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
    source->SetData(0, ramp);
    auto sub = AudioClip::Create("swell10250", 250, source->Channels(), source->Frequency());
    std::vector<float> region(250 * 2);
    ASSERT_TRUE(source->GetData(10, region));
    ASSERT_TRUE(sub->SetData(0, region));
    std::vector<float> first(2);
    sub->GetData(0, first);
    // Frame 10 of a stereo clip starts at value index 10 * 2 = 20, hence 20 / 2000. An offset
    // counted in single values would give 10 / 2000 instead.
    EXPECT_FLOAT_EQ(first[0], 20.0f / 2000.0f);
    EXPECT_NEAR(sub->Length(), 250.0f / 44100.0f, 1e-7);
}

TEST(AudioClip, FromRegionReadsAsTheSourceDoesAndIsSilentOutsideIt) {
    // Each region must read, value for value, what GetData of the source gives for the same frames.
    std::vector<float> ramp(600);
    // The same region checks run over a float source and a 16-bit one, because the two start from
    // different sample types.
    std::vector<std::int16_t> pcm(600);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 600.0f;
        // Runs from -15000 to 14950 in steps of 50, which stays inside the 16-bit range and gives
        // no two samples the same value.
        pcm[i] = static_cast<std::int16_t>(i * 50 - 15000);
    }
    const std::shared_ptr<AudioClip> sources[] = {AudioClip::FromSamples("f", 2, 22050, ramp),
                                                  AudioClip::FromPcm16("p", 2, 22050, pcm)};
    // Both sources have 300 frames. The pairs cover regions inside, exactly whole, overlapping
    // either end, fully outside and empty; {-3, 400} overlaps both ends, giving 3 silent frames,
    // the 300 real ones, then 97 silent ones.
    struct Case {
        int offset;
        int frames;
    } cases[] = {{10, 250}, {0, 300}, {-5, 20}, {290, 30}, {400, 10}, {-50, 10}, {7, 0}, {-3, 400}};
    for (const auto& source : sources) {
        for (const Case& c : cases) {
            auto sub = AudioClip::FromRegion("r", source, c.offset, c.frames);
            EXPECT_EQ(sub->SampleFrames(), c.frames);
            EXPECT_EQ(sub->Channels(), 2);
            EXPECT_EQ(sub->Frequency(), 22050);
            std::vector<float> want(static_cast<std::size_t>(c.frames) * 2), got(want.size());
            // The result is ignored here because GetData is false when the region leaves the
            // source. The same read from the region clip must succeed, as the silent frames belong
            // to its own length.
            source->GetData(c.offset, want);
            EXPECT_TRUE(sub->GetData(0, got));
            EXPECT_EQ(got, want) << source->Name() << " offset " << c.offset << " frames " << c.frames;
        }
    }
    // A negative frame count gives an empty clip rather than a failure.
    EXPECT_EQ(AudioClip::FromRegion("n", sources[0], 0, -4)->SampleFrames(), 0);
}

TEST(AudioClip, WritingARegionLeavesItsSourceAlone) {
    auto source = AudioClip::FromSamples("s", 1, 8000, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    auto region = AudioClip::FromRegion("r", source, 3, 4);  // 0.4, 0.5, then silence
    const std::vector<float> one{0.9f};
    // Frame 1 of the region is frame 4 of the source, so a write that went through to shared
    // samples would turn the source's 0.5 into 0.9.
    EXPECT_TRUE(region->SetData(1, one));
    std::vector<float> got(4), was(5);
    region->GetData(0, got);
    source->GetData(0, was);
    EXPECT_EQ(got, (std::vector<float>{0.4f, 0.9f, 0.0f, 0.0f}));
    EXPECT_EQ(was, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    // After the write the region accounts for four mono floats of its own, including the two
    // silent frames past the end of the source.
    EXPECT_EQ(region->StorageBytes(), 4 * sizeof(float));
}

TEST(WavFile, WriteThenReadKeepsShapeAndSamples) {
    test::TempDir dir;
    struct Case {
        WavSampleFormat format;
        int channels;
        int frequency;
        float tolerance;
        // The default lets the short cases leave the length out; the two long ones at the end
        // override it.
        int frames = 777;
    };
    // The tolerance is one 16-bit step for Pcm16, where rounding is expected, and zero for
    // Float32, which must come back bit for bit in value.
    const Case cases[] = {
        {WavSampleFormat::Pcm16, 1, 44100, 1.0f / 32768},
        {WavSampleFormat::Pcm16, 2, 48000, 1.0f / 32768},
        {WavSampleFormat::Float32, 2, 22050, 0.0f},
        {WavSampleFormat::Float32, 1, 48000, 0.0f},
        // Longer than the reader's block, ending partway through one: no sample lost or shifted
        // at the seams.
        {WavSampleFormat::Pcm16, 2, 44100, 1.0f / 32768, 40001},
        {WavSampleFormat::Float32, 1, 44100, 0.0f, 50000},
    };
    for (const auto& c : cases) {
        const int frames = c.frames;
        auto clip = AudioClip::Create("tone", frames, c.channels, c.frequency);
        std::vector<float> samples(static_cast<std::size_t>(frames * c.channels));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.8f * std::sin(static_cast<float>(i) * 0.05f);
        // The sine stays within 0.8, so full negative scale, the lowest 16-bit value, is put in by
        // hand.
        samples[0] = -1.0f;
        clip->SetData(0, samples);
        auto path = dir.Path() / "tone.wav";
        std::string error;
        ASSERT_TRUE(WriteWavFile(path, *clip, c.format, error)) << error;

        auto back = ReadWavFile(path, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->Name(), "tone");
        EXPECT_EQ(back->Channels(), c.channels);
        EXPECT_EQ(back->Frequency(), c.frequency);
        EXPECT_EQ(back->SampleFrames(), frames);
        std::vector<float> read(samples.size());
        back->GetData(0, read);
        // ASSERT stops at the first wrong sample; a shifted block would otherwise print a failure
        // for thousands of them.
        for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(read[i], samples[i], c.tolerance) << i;
    }
}

// Binary mode keeps bytes that look like line ends unchanged on Windows. The stream closes on
// return, so the data is flushed before a reader opens the path.
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the 44 bytes that precede the samples of a plain WAV file. dataBytes is only recorded in
// the size fields: the caller appends the samples, and may append fewer than declared or cut the
// header short to make a broken file.
std::vector<unsigned char> WavHeader(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                                     std::uint16_t bits, std::uint32_t dataBytes) {
    std::vector<unsigned char> b;
    // Integers are emitted lowest byte first by shifting, so the result does not depend on the
    // byte order of the host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples. The sum is unsigned and wraps for huge dataBytes;
    // 0xFFFFFFF0 gives 20.
    u32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    return b;
}

TEST(WavFile, ReadsEightAndTwentyFourBitPcm) {
    test::TempDir dir;
    // Eight-bit WAV samples are unsigned with 128 as the midpoint, so 0, 128, 255 become -1, 0 and
    // nearly 1. The 0.01 tolerance below leaves room for 127 / 128.
    auto eight = WavHeader(1, 1, 8000, 8, 3);
    eight.insert(eight.end(), {0, 128, 255});
    WriteBytes(dir.Path() / "eight.wav", eight);
    // Six data bytes are two samples of three bytes, lowest byte first: 0x800000 is the most
    // negative 24-bit value and 0x400000 is half of full scale.
    auto deep = WavHeader(1, 1, 8000, 24, 6);
    deep.insert(deep.end(), {0x00, 0x00, 0x80, 0x00, 0x00, 0x40});  // -1.0, +0.5
    WriteBytes(dir.Path() / "deep.wav", deep);

    std::string error;
    auto a = ReadWavFile(dir.Path() / "eight.wav", error);
    ASSERT_TRUE(a) << error;
    std::vector<float> s(3);
    a->GetData(0, s);
    EXPECT_FLOAT_EQ(s[0], -1.0f);
    EXPECT_FLOAT_EQ(s[1], 0.0f);
    EXPECT_NEAR(s[2], 1.0f, 0.01f);
    auto b = ReadWavFile(dir.Path() / "deep.wav", error);
    ASSERT_TRUE(b) << error;
    std::vector<float> t(2);
    b->GetData(0, t);
    EXPECT_FLOAT_EQ(t[0], -1.0f);
    EXPECT_FLOAT_EQ(t[1], 0.5f);
}

TEST(WavFile, BadFilesGiveNullAndAReason) {
    test::TempDir dir;
    auto truncatedFmt = WavHeader(1, 1, 8000, 16, 0);
    // Keeps the 12-byte RIFF header, the 8-byte chunk header and 4 of the 16 format bytes, so the
    // file ends inside the format chunk.
    truncatedFmt.resize(24);
    const std::pair<const char*, std::vector<unsigned char>> cases[] = {
        {"empty", {}},
        {"not riff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"truncated format", truncatedFmt},
        {"compressed", WavHeader(2, 1, 8000, 4, 0)},
        {"zero channels", WavHeader(1, 0, 8000, 16, 0)},
        {"no data",
         [] {
             auto h = WavHeader(1, 1, 8000, 16, 0);
             // Drops the data tag and its size, leaving a complete format chunk with nothing after
             // it.
             h.resize(h.size() - 8);
             return h;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        auto path = dir.Path() / "bad.wav";
        WriteBytes(path, bytes);
        // Declared per case, so a message left from an earlier file cannot satisfy the check.
        std::string error;
        EXPECT_EQ(ReadWavFile(path, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    EXPECT_EQ(ReadWavFile(dir.Path() / "missing.wav", error), nullptr);
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

// A 16-bit file keeps its values as they were, in half the space of floats, reads back exactly,
// and a write into it turns it into a float clip without changing what was there.
TEST(WavFile, SixteenBitSamplesStayExactInHalfTheSpace) {
    test::TempDir dir;
    auto bytes = WavHeader(1, 2, 8000, 16, 8);
    bytes.insert(bytes.end(), {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x01, 0x00});  // -1, max, 0.5, 1 step
    WriteBytes(dir.Path() / "pcm16.wav", bytes);
    std::string error;
    auto clip = ReadWavFile(dir.Path() / "pcm16.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleFrames(), 2);
    EXPECT_EQ(clip->StorageBytes(), 4 * sizeof(std::int16_t));
    // Dividing by 32768, a power of two, is exact for 16-bit values in a float, which is why the
    // comparison needs no tolerance.
    const std::vector<float> expected{-1.0f, 32767.0f / 32768.0f, 0.5f, 1.0f / 32768.0f};
    std::vector<float> read(4);
    EXPECT_TRUE(clip->GetData(0, read));
    EXPECT_EQ(read, expected);

    // One value is half a stereo frame: the left channel of frame 1 changes and the right keeps
    // its single step.
    EXPECT_TRUE(clip->SetData(1, std::vector<float>{0.25f}));
    std::vector<float> after(4);
    clip->GetData(0, after);
    EXPECT_EQ(after, (std::vector<float>{-1.0f, 32767.0f / 32768.0f, 0.25f, 1.0f / 32768.0f}));
    EXPECT_EQ(clip->StorageBytes(), 4 * sizeof(float));
}

TEST(WavFile, DataSizeLargerThanTheFileReadsWhatIsThere) {
    test::TempDir dir;
    // The header promises almost 4 GiB while five bytes follow. The length must come from the
    // bytes present, and the odd one is not enough for a third sample.
    auto bytes = WavHeader(1, 1, 8000, 16, 0xFFFFFFF0u);
    bytes.insert(bytes.end(), {0x00, 0x40, 0x00, 0xC0, 0x11});  // two samples and a stray byte
    WriteBytes(dir.Path() / "stream.wav", bytes);
    std::string error;
    auto clip = ReadWavFile(dir.Path() / "stream.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleFrames(), 2);
}

}  // namespace
}  // namespace gf
