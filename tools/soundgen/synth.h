#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;

using Samples = std::vector<double>;

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

Samples Silence(double seconds);
// Adds a decaying tone (with a few soft partials) starting at `at` seconds.
void AddBell(Samples& s, double at, double freq, double decay, double gain, double attack = 0.004);
// Adds a tone gliding from f0 to f1 under an attack/release envelope.
void AddGlide(Samples& s, double at, double length, double f0, double f1, double gain, double attack,
              double release);
// Adds noise through a one-pole low-pass whose cut-off moves from c0 to c1 (0..1), shaped by a
// rise-and-fall envelope peaking at `peak` (0..1 of the length).
void AddNoise(Samples& s, double at, double length, double c0, double c1, double gain, double peak,
              std::uint32_t seed);

void NormalizePeak(Samples& s, double dbfs);
void NormalizeRms(Samples& s, double dbfs, double peakCeilingDbfs);
void FadeEdges(Samples& s, double seconds);

double PeakDbfs(const Samples& s);
double RmsDbfs(const Samples& s);

bool WriteWav(const std::string& path, const Samples& s);

}  // namespace soundgen
