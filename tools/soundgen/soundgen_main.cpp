// Synthesises every packaged sound effect and the music loop; --report prints their levels.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

using namespace soundgen;

namespace {

// Twelve semitones double the frequency: Note(0) is 440 Hz, Note(12) 880 Hz and Note(3) about 523
// Hz (C5).
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Gains in the effects set only the balance between layers, since main normalises the peak of each
// finished clip.
Samples Tick() {
    Samples s = Silence(0.06);
    AddBell(s, 0, 1760, 0.012, 1.0, 0.001);
    AddNoise(s, 0, 0.012, 0.6, 0.3, 0.25, 0.1, 11);
    return s;
}

Samples FoundWord() {  // two rising notes
    Samples s = Silence(0.7);
    AddBell(s, 0.0, Note(7), 0.12, 0.8);    // E5
    AddBell(s, 0.09, Note(14), 0.16, 0.9);  // B5
    return s;
}

Samples WrongWord() {  // muted low thud
    Samples s = Silence(0.3);
    AddGlide(s, 0, 0.22, 150, 70, 1.0, 0.004, 0.18);
    AddNoise(s, 0, 0.08, 0.08, 0.02, 0.6, 0.1, 21);
    return s;
}

Samples Complete() {  // sparkle: a quick rising arpeggio with glints
    Samples s = Silence(1.3);
    // C major over two octaves, C5 to C7, with a new note every 70 ms.
    const int steps[] = {3, 7, 10, 15, 19, 22, 27};
    for (int i = 0; i < 7; ++i) AddBell(s, i * 0.07, Note(steps[i]), 0.18, 0.5);
    Noise n(5);
    // Next() lies in [-1, 1], so each glint starts within 20 ms of its 60 ms slot and has a pitch
    // between 2600 and 4400 Hz.
    for (int i = 0; i < 10; ++i)
        AddBell(s, 0.15 + i * 0.06 + 0.02 * n.Next(), 2600 + 900 * (n.Next() + 1), 0.05, 0.15, 0.001);
    return s;
}

Samples Celebration() {  // the level is done: a bright major chord struck as a quick upward roll
    Samples s = Silence(1.2);
    const int chord[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        AddBell(s, i * 0.045, Note(chord[i]), 0.55, 0.55, 0.003);
        AddBell(s, i * 0.045, Note(chord[i] + 12), 0.25, 0.18, 0.002);  // the shine of the octave
    }
    AddBell(s, 0.22, Note(22), 0.45, 0.35, 0.003);  // G6 rings over the chord
    return s;
}

Samples Coins() {  // metallic clink, twice
    Samples s = Silence(0.45);
    for (int hit = 0; hit < 2; ++hit) {
        const double at = hit * 0.075;
        // The second hit is raised by 160 Hz here and 210 Hz in the next partial, while the top
        // one stays put, so the two clinks differ slightly.
        AddBell(s, at, 2480 + hit * 160, 0.06, 0.5, 0.001);
        AddBell(s, at, 3720 + hit * 210, 0.045, 0.35, 0.001);
        AddBell(s, at, 5270, 0.03, 0.2, 0.001);
    }
    return s;
}

Samples Whoosh(double length, double c0, double c1, std::uint32_t seed) {
    Samples s = Silence(length);
    AddNoise(s, 0, length, c0, c1, 1.0, 0.45, seed);
    // A darker second layer, with cut-offs at 60 %, runs from 10 % to 90 % of the length. It takes
    // seed + 1 so that it is not the same noise again; callers should keep that seed free.
    AddNoise(s, length * 0.1, length * 0.8, c0 * 0.6, c1 * 0.6, 0.6, 0.55, seed + 1);
    return s;
}

Samples Crackle() {  // lightning: impulses over a low rumble
    Samples s = Silence(1.0);
    AddNoise(s, 0, 0.9, 0.02, 0.01, 0.8, 0.15, 31);
    Noise n(32);
    for (int i = 0; i < 40; ++i) {
        const double at = 0.02 + 0.5 * (n.Next() + 1) * 0.5 * (1 + i / 40.0);
        // Dividing by 50 rather than 40 keeps the last impulse audible, at 0.9 * 0.22, or about
        // 0.2. Each impulse has its own seed, 40 to 79.
        AddNoise(s, at, 0.012, 0.9, 0.7, 0.9 * (1 - i / 50.0), 0.05, 40 + static_cast<std::uint32_t>(i));
    }
    return s;
}

Samples Shimmer(double length, bool rising) {
    // The extra 0.3 s leaves room for the staggered glides, the last of which starts 0.12 s late,
    // and for the bells to ring out.
    Samples s = Silence(length + 0.3);
    const int chord[] = {12, 16, 19, 24};
    for (int i = 0; i < 4; ++i) {
        const double f = Note(chord[i] + 3);
        // A factor of 1.5 is a fifth: rising starts on the chord and ends a fifth above, falling
        // runs the same path backwards.
        AddGlide(s, i * 0.04, length, rising ? f : f * 1.5, rising ? f * 1.5 : f, 0.25, length * 0.3,
                 length * 0.6);
    }
    for (int i = 0; i < 6; ++i)
        AddBell(s, 0.05 + i * length / 7, Note(rising ? 27 + i * 2 : 39 - i * 2), 0.08, 0.18, 0.002);
    return s;
}

Samples XpSwell() {  // a few seconds, so regions of it can be played
    const double length = 2.0;
    Samples s = Silence(length + 0.1);
    AddGlide(s, 0, length, Note(-9), Note(3), 0.5, 0.3, 0.45);
    AddGlide(s, 0, length, Note(-5), Note(7), 0.35, 0.35, 0.45);
    // Each of the three voices climbs one octave. This one enters 0.15 s late and is shortened by
    // as much, so that all end together.
    AddGlide(s, 0.15, length - 0.15, Note(-2), Note(10), 0.25, 0.4, 0.45);
    AddNoise(s, 0, length, 0.05, 0.3, 0.15, 0.8, 61);
    return s;
}

Samples GemShake() {  // rattle across the 0.45 s shake
    Samples s = Silence(0.5);
    for (int i = 0; i < 12; ++i) {
        // The last of the 12 hits starts at 0.396 s and its noise ends at 0.416 s, inside the
        // shake.
        const double at = i * 0.036;
        AddNoise(s, at, 0.02, 0.5, 0.3, 0.8 * (1 - i / 14.0), 0.1, 70 + static_cast<std::uint32_t>(i));
        AddBell(s, at, 1900 + 130 * (i % 3), 0.015, 0.25 * (1 - i / 14.0), 0.001);
    }
    return s;
}

Samples ButtonPress() {
    Samples s = Silence(0.1);
    AddGlide(s, 0, 0.08, 720, 480, 1.0, 0.002, 0.07);
    return s;
}

Samples Puff() {
    Samples s = Silence(0.3);
    AddNoise(s, 0, 0.25, 0.15, 0.04, 1.0, 0.12, 81);
    return s;
}

Samples Glide(bool up) {
    Samples s = Silence(0.55);
    AddGlide(s, 0, 0.5, up ? Note(0) : Note(12), up ? Note(12) : Note(0), 0.5, 0.05, 0.3);
    // The low-pass opens as the pitch rises and closes as it falls, so the noise follows the
    // tone's direction.
    AddNoise(s, 0, 0.5, up ? 0.05 : 0.2, up ? 0.2 : 0.05, 0.3, 0.5, up ? 91 : 92);
    return s;
}

// 24 s, 80 beats a minute: four soft chords and a sparse pentatonic melody. Everything that rings
// past the end is folded back onto the start, so the loop has no seam.
Samples MusicLoop() {
    const double beat = 0.75;
    const double loop = 32 * beat;
    const std::size_t n = static_cast<std::size_t>(loop * kRate);
    // The spare 8 s catch what rings past the loop point: the last chord starts at 18 s and lasts
    // 7.5 s, overrunning by 1.5 s.
    Samples s = Silence(loop + 8);
    const int chords[4][4] = {{-9, -5, -2, 2}, {-12, -9, -5, -2}, {-16, -12, -9, -5}, {-14, -10, -7, -2}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            const double f = Note(chords[c][k] - 12);
            AddGlide(s, c * 8 * beat, 8 * beat + 1.5, f, f, 0.16, 2.0, 2.5);
            // A copy 0.3 % sharp beats slowly against the first; at 131 Hz that is one beat in
            // about 2.5 s.
            AddGlide(s, c * 8 * beat, 8 * beat + 1.5, f * 1.003, f * 1.003, 0.10, 2.2, 2.5);
        }
    }
    // Semitones from A4, one slot every two beats. A negative value is a rest, so notes below A4
    // cannot be written here.
    const int melody[] = {3, 7, 10, -1, 12, 10, 7, -1, 5, 3, 0, -1, 7, 5, 3, -1};
    for (int i = 0; i < 16; ++i) {
        if (melody[i] < 0) continue;
        AddBell(s, i * 2 * beat + beat * 0.5, Note(melody[i]), 0.45, 0.22, 0.01);
    }
    // Must run before the resize, which drops the tail: a sample at 24.5 s is added to the one at
    // 0.5 s.
    for (std::size_t i = n; i < s.size(); ++i) s[i % n] += s[i];
    s.resize(n);
    return s;
}

// `name` becomes the file name without its extension; `make` takes no arguments, so sounds with
// parameters are wrapped in lambdas.
struct Clip {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Glyphfield sound generator"};
    std::string out;
    bool report = false;
    app.add_option("--out", out, "assets folder; clips go to <out>/Sounds")->required();
    app.add_flag("--report", report, "print length, peak and loudness of every clip");
    CLI11_PARSE(app, argc, argv);

    const std::vector<Clip> effects = {
        {"character_select", Tick},
        {"word_success", FoundWord},
        {"word_error", WrongWord},
        {"board_complete", Complete},
        {"level_celebration", Celebration},
        {"coins", Coins},
        {"wind_booster", [] { return Whoosh(0.8, 0.03, 0.25, 51); }},
        {"lightning_booster", Crackle},
        {"reveal_booster", [] { return Shimmer(0.6, true); }},
        {"xp", XpSwell},
        {"gem_shake", GemShake},
        {"gem_flash_appear", [] { return Shimmer(0.35, true); }},
        {"gem_flash_disappear", [] { return Shimmer(0.45, false); }},
        {"button_press", ButtonPress},
        {"board_puff", Puff},
        {"board_intro", [] { return Glide(true); }},
        {"board_outro", [] { return Glide(false); }},
    };
    bool ok = true;
    auto emit = [&](const std::string& name, Samples s, bool loop) {
        const std::string path = out + "/Sounds/" + name + ".wav";
        // WriteWav stands first so that a failed clip does not short-circuit the writing of later
        // ones; `ok` still remembers the failure for the exit code.
        ok = WriteWav(path, s) && ok;
        if (report) {
            // The seam: the jump from the last sample back to the first, against the largest step inside.
            double step = 0;
            for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
            std::printf("%-20s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS", name.c_str(),
                        static_cast<double>(s.size()) / kRate, PeakDbfs(s), RmsDbfs(s));
            if (loop)
                std::printf("  seam step %.5f (largest step %.5f)", std::abs(s.front() - s.back()), step);
            std::printf("\n");
        }
    };
    for (const Clip& c : effects) {
        Samples s = c.make();
        // Fading comes before normalising, so the peak is measured on the samples that are
        // actually written.
        FadeEdges(s, 0.002);
        NormalizePeak(s, -6.0);
        emit(c.name, std::move(s), false);
    }
    Samples music = MusicLoop();
    // The music gets no FadeEdges, because a fade at both ends would leave a dip at the loop
    // point. Its level is set by RMS, with a peak ceiling of -8 dBFS.
    NormalizeRms(music, -18.0, -8.0);
    emit("music_loop", std::move(music), true);
    return ok ? 0 : 1;
}
