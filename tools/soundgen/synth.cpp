/*
 * Builds sounds by adding tones and filtered noise into a buffer of mono samples, then levels them
 * and writes 16-bit WAV files. Silence fixes the length first; the generators mix on top of what
 * is there and stop at the buffer's end instead of growing it. Layers may add up to more than 1.0
 * along the way, so a normalising step belongs between mixing and WriteWav, which clips what is
 * still too loud. Times are in seconds and are turned into sample indexes with kRate.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundgen {

Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}

namespace {

// Where attack and release overlap, the lower ramp wins, so the level does not jump. The ramp
// value is then smoothed: 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay put. The zero
// checks avoid dividing by zero.
double Envelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    if (release > 0 && t > length - release) e = std::min(e, (length - t) / release);
    return e * e * (3 - 2 * e);  // smoothstep: no corners, no clicks
}

}  // namespace

void AddBell(Samples& s, double at, double freq, double decay, double gain, double attack) {
    // The start time must not be negative, because the cast to an unsigned index would be
    // undefined.
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    // After six decays the tone is down to exp(-6), about 0.25% of its level, so stopping there is
    // hardly audible.
    const std::size_t n = static_cast<std::size_t>(decay * 6 * kRate);
    for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double a = (t < attack ? t / attack : 1.0) * std::exp(-t / decay);
        // The upper partials die away faster than the fundamental, so the strike is bright and the
        // tail mellow.
        const double v = std::sin(2 * M_PI * freq * t) +
                         0.35 * std::sin(2 * M_PI * freq * 2 * t) * std::exp(-t / (decay * 0.5)) +
                         0.12 * std::sin(2 * M_PI * freq * 3.01 * t) * std::exp(-t / (decay * 0.3));
        s[start + i] += gain * a * v;
    }
}

void AddGlide(Samples& s, double at, double length, double f0, double f1, double gain, double attack,
              double release) {
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Moves by equal pitch ratios, so 440 to 880 Hz passes 622 Hz halfway. Both frequencies
        // must be above zero.
        const double f = f0 * std::pow(f1 / f0, t / length);
        // Phase is summed step by step because the frequency changes; sin(2 * pi * f * t) with a
        // moving f would give the wrong pitch.
        phase += 2 * M_PI * f / kRate;
        s[start + i] +=
            gain * Envelope(t, length, attack, release) * (std::sin(phase) + 0.2 * std::sin(2 * phase));
    }
}

void AddNoise(Samples& s, double at, double length, double c0, double c1, double gain, double peak,
              std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(length * kRate);
    double y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double c = c0 + (c1 - c0) * (t / length);
        // Two smoothing steps in series. A c of 1 passes the noise unchanged, and smaller values
        // make it duller and quieter.
        y1 += c * (noise.Next() - y1);
        y2 += c * (y1 - y2);
        s[start + i] += gain * Envelope(t, length, length * peak, length * (1 - peak)) * y2;
    }
}

void NormalizePeak(Samples& s, double dbfs) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (peak <= 0) return;
    const double k = std::pow(10.0, dbfs / 20) / peak;
    for (double& v : s) v *= k;
}

void NormalizeRms(Samples& s, double dbfs, double peakCeilingDbfs) {
    double sum = 0;
    for (double v : s) sum += v * v;
    if (sum <= 0) return;
    const double rms = std::sqrt(sum / static_cast<double>(s.size()));
    double k = std::pow(10.0, dbfs / 20) / rms;
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // Takes the smaller gain, so the peak ceiling wins over the loudness target. With rms 0.05 and
    // peak 0.3, targets of -18 and -8 give gains of 2.52 and 1.33, and 1.33 is used.
    k = std::min(k, std::pow(10.0, peakCeilingDbfs / 20) / peak);
    for (double& v : s) v *= k;
}

void FadeEdges(Samples& s, double seconds) {
    // At most half the buffer, so the two ramps do not overlap in short clips.
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double e = static_cast<double>(i) / static_cast<double>(n);
        s[i] *= e;
        s[s.size() - 1 - i] *= e;
    }
}

double PeakDbfs(const Samples& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

double RmsDbfs(const Samples& s) {
    double sum = 0;
    for (double v : s) sum += v * v;
    // The sum is of squares, so 10 * log10 gives the same result as 20 * log10 of the rms. Empty
    // or silent input gives -200.
    return sum > 0 ? 10 * std::log10(sum / static_cast<double>(s.size())) : -200;
}

bool WriteWav(const std::string& path, const Samples& s) {
    std::error_code ec;
    // With ec this does not throw. If the folder is missing the open fails, later writes do
    // nothing, and the check at the end reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Bytes go out lowest first, as WAV needs, whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The 36 covers the header after this field: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : s) {
        // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767.
        const double c = std::clamp(v, -1.0, 1.0) * 32767.0;
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c))));
    }
    if (!out) std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace soundgen
