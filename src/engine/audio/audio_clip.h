#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace gf {

// PCM sound held in memory as interleaved float samples (-1..1), one value per channel per sample
// frame. Clips are shared: a source that plays a clip keeps it alive until it has finished.
class AudioClip {
public:
    // An empty (silent) clip of `frames` sample frames. Bad sizes are clamped to a valid clip
    // (at least one channel and 1 Hz; no negative frames).
    static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency);
    // A clip that takes over decoded interleaved samples (no copy); a trailing partial sample frame
    // is dropped.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    int SampleFrames() const { return _frames; }
    // Length in seconds: sample frames / frequency.
    float Length() const { return static_cast<float>(static_cast<double>(_frames) / _frequency); }

    // Reads out.size() interleaved values starting at sample frame `offset`. Values past the end of
    // the clip (or before its start) read as 0; returns false when any did.
    bool GetData(int offset, std::span<float> out) const;
    // Writes interleaved values starting at sample frame `offset`; values that fall outside the clip
    // are dropped and the call returns false.
    bool SetData(int offset, std::span<const float> in);

    // The samples for the mixer; hold AudioLock() while reading them from another thread.
    const std::vector<float>& Samples() const { return _samples; }

    AudioClip(std::string name, int frames, int channels, int frequency);

private:
    std::string _name;
    int _channels;
    int _frequency;
    int _frames;
    std::vector<float> _samples;
};

// Guards clip samples and the mixer's voices between the game thread and the audio device's thread.
std::mutex& AudioLock();

}  // namespace gf
