/*
 * Turns WAVE files into clips and clips into WAVE files. Reading walks the chunk list to learn
 * where the samples lie and how they are stored, refuses what it can't decode, and only then
 * allocates and reads samples, 16-bit PCM by a direct path and the rest through DecodeSample.
 * Writing builds the file in memory, header first, and saves it with one write. Header fields are
 * put together and taken apart byte by byte, so they don't depend on the machine's byte order.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace gf {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Each byte is widened before its shift: a plain p[3] << 24 would work on a signed int and reach
// its sign bit for bytes of 0x80 and up.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Relies on the format check in ReadWavFile: a float that isn't 32 bits wide is read as 64, and a
// PCM width not listed is read as 32.
float DecodeSample(const unsigned char* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            std::uint32_t u = U32(p);
            float f;
            std::memcpy(&f, &u, sizeof f);
            // A NaN or an infinity in the file becomes silence instead of entering the clip.
            return std::isfinite(f) ? f : 0.0f;
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, sizeof d);
        return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned around a midpoint of 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit value, so the sample's sign bit becomes
            // the integer's and needs no extending. Bytes 00 00 40 make 0x40000000, which gives
            // 0.5; 00 00 80 gives -1.
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

std::shared_ptr<AudioClip> ReadWavFile(const std::filesystem::path& path, std::string& error) {
    // The file is walked chunk by chunk and its samples read into the clip's own storage (16-bit
    // ones as they are, others decoded a block at a time), so reading a long piece of music holds
    // the clip and at most one small block, not the whole file and a second copy besides.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg returns -1 on failure; that counts as an empty file and is refused by the header
    // check.
    const std::size_t fileSize = end > 0 ? static_cast<std::size_t>(end) : 0;
    auto readAt = [&in](std::size_t offset, unsigned char* into, std::size_t count) {
        // A read that ran past the end leaves the stream failed, and seeking would then fail too,
        // so the state is cleared first. A short read returns false.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count)));
    };
    unsigned char header[12];
    if (fileSize < 12 || !readAt(0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = path.string() + " is not a WAVE file";
        return nullptr;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // At least the 8 bytes of a chunk header remain here, so the subtraction for `available` can't
    // wrap below zero.
    while (pos + 8 <= fileSize) {
        unsigned char chunk[8];
        if (!readAt(pos, chunk, 8)) break;
        std::size_t size = U32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = fileSize - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) break;
            // Zeroed because a plain 16-byte chunk fills just the start; a chunk longer than 40
            // bytes is cut to the buffer.
            unsigned char fmt[40] = {};
            if (!readAt(body, fmt, std::min<std::size_t>(size, sizeof fmt))) break;
            format = U16(fmt);
            channels = U16(fmt + 2);
            rate = U32(fmt + 4);
            bits = U16(fmt + 14);
            // Extensible headers keep the real format code in the first two bytes of the
            // sub-format at offset 24. With a shorter chunk the code stays extensible and is
            // refused below.
            if (format == kFormatExtensible && size >= 40) format = U16(fmt + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Writers that stream sometimes leave the size unset; take what the file holds.
            haveData = true;
            dataOffset = body;
            // A size of 0xFFFFFFFF with 1000 bytes left in the file gives 1000.
            dataSize = std::min(size, available);
            // Samples that come before the format chunk are remembered by offset, and the walk
            // goes on until the format turns up.
            if (haveFormat) break;
        }
        // Chunks are padded to an even length and the size leaves the pad byte out: a body at 20
        // with size 5 puts the next chunk at 26.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) {
        error = path.string() + " has no format chunk";
        return nullptr;
    }
    bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
    // Must come before the frame arithmetic: zero channels would make frameBytes zero and the
    // division below invalid.
    if (!(pcmOk || floatOk) || channels == 0 || rate == 0 || rate > 768000) {
        error = path.string() + " has an unsupported sample format (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits, " + std::to_string(channels) + " channels, " +
                std::to_string(rate) + " Hz)";
        return nullptr;
    }
    if (!haveData) {
        error = path.string() + " has no sample data";
        return nullptr;
    }
    const std::size_t bytesPerSample = bits / 8u;
    const std::size_t frameBytes = bytesPerSample * channels;
    // A trailing partial frame is dropped: 1003 bytes of 16-bit stereo, 4 bytes a frame, give 250
    // frames. The cap keeps the count within a signed 32-bit integer.
    const std::size_t frames = std::min<std::size_t>(dataSize / frameBytes, 0x7fffffff);
    if (format == kFormatPcm && bits == 16) {
        std::vector<std::int16_t> values16;
        // Little-endian 16-bit values are what the clip keeps: read them straight into it.
        values16.resize(frames * channels);
        if (!readAt(dataOffset, reinterpret_cast<unsigned char*>(values16.data()),
                    values16.size() * sizeof(std::int16_t))) {
            error = path.string() + " could not be read to its end";
            return nullptr;
        }
        if constexpr (std::endian::native == std::endian::big)
            for (auto& v : values16) v = static_cast<std::int16_t>(U16(reinterpret_cast<const unsigned char*>(&v)));
        return AudioClip::FromPcm16(path.stem().string(), channels, static_cast<int>(rate), std::move(values16));
    }
    // Other formats decode about 64 KiB of file at a time, a whole number of sample frames.
    const std::size_t blockFrames = std::max<std::size_t>(1, (std::size_t{1} << 16) / frameBytes);
    std::vector<unsigned char> raw(blockFrames * frameBytes);
    std::vector<float> samples;
    samples.reserve(frames * channels);
    for (std::size_t first = 0; first < frames; first += blockFrames) {
        const std::size_t count = std::min(blockFrames, frames - first);
        if (!readAt(dataOffset + first * frameBytes, raw.data(), count * frameBytes)) {
            error = path.string() + " could not be read to its end";
            return nullptr;
        }
        const std::size_t values = count * channels;
        for (std::size_t i = 0; i < values; ++i)
            samples.push_back(DecodeSample(raw.data() + i * bytesPerSample, format, bits));
    }
    return AudioClip::FromSamples(path.stem().string(), channels, static_cast<int>(rate), std::move(samples));
}

bool WriteWavFile(const std::filesystem::path& path, const AudioClip& clip, WavSampleFormat format,
                  std::string& error) {
    const bool isFloat = format == WavSampleFormat::Float32;
    const std::uint16_t bits = isFloat ? 32 : 16;
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.Channels());
    std::vector<float> samples(static_cast<std::size_t>(clip.SampleFrames()) * channels);
    clip.GetData(0, samples);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * (bits / 8u));

    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 44 header bytes plus the data, less 8.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, isFloat ? kFormatFloat : kFormatPcm);
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(clip.Frequency()));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    PutU32(out, static_cast<std::uint32_t>(clip.Frequency()) * channels * (bits / 8u));
    PutU16(out, static_cast<std::uint16_t>(channels * (bits / 8u)));
    PutU16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (float s : samples) {
        if (isFloat) {
            // Floats are stored bit for bit, without the clamp below, so values beyond 1 keep
            // their size.
            std::uint32_t u;
            std::memcpy(&u, &s, sizeof u);
            PutU32(out, u);
        } else {
            float c = std::clamp(s, -1.0f, 1.0f);
            // Full scale is 32768, so -1 gives -32768 and 0.5 gives 16384. +1 would give 32768,
            // which doesn't fit in 16 bits, so it is held at 32767.
            auto v = static_cast<std::int16_t>(std::lround(std::min(c * 32768.0f, 32767.0f)));
            PutU16(out, static_cast<std::uint16_t>(v));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file ||
        !file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace gf
