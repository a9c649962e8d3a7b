#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace gf {

// PCM sound held in memory as interleaved samples (-1..1), one value per channel per sample frame:
// floats, or the 16-bit values of a 16-bit file as they were (half the memory, read back exactly).
// Clips are shared: a source that plays a clip keeps it alive until it has finished.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // An empty (silent) clip of `frames` sample frames. Bad sizes are clamped to a valid clip
    // (at least one channel and 1 Hz; no negative frames).
    static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency);
    // A clip that takes over decoded interleaved samples (no copy); a trailing partial sample frame
    // is dropped.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples);
    // The same for 16-bit samples, kept as they are; each reads as value / 32768.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int channels, int frequency,
                                                std::vector<std::int16_t> samples);

    // A clip of `frames` sample frames of `source` from its frame `offset` on, reading the source's
    // samples in place (nothing is copied until the region is written to); frames outside the
    // source are silent.
    static std::shared_ptr<AudioClip> FromRegion(std::string name, std::shared_ptr<const AudioClip> source,
                                                 int offset, int frames);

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
    // are dropped and the call returns false. A 16-bit clip becomes a float one first.
    bool SetData(int offset, std::span<const float> in);

    // Interleaved value `index` (< SampleFrames() x Channels()) for the mixer; hold AudioLock()
    // while reading from another thread.
    float Sample(std::size_t index) const {
        if (_source) return SourceSample(index);
        return _pcm16.empty() ? _samples[index] : static_cast<float>(_pcm16[index]) * (1.0f / 32768.0f);
    }
    // Bytes of sample storage (a region read in place holds none of its own).
    std::size_t StorageBytes() const {
        return _samples.size() * sizeof(float) + _pcm16.size() * sizeof(std::int16_t);
    }

    AudioClip(std::string name, int frames, int channels, int frequency);

private:
    // Interleaved values the clip holds or reads.
    std::size_t ValueCount() const;
    float SourceSample(std::size_t index) const;
    // A region takes a copy of its values before its first write.
    void OwnSamples();

    std::string _name;
    int _channels;
    int _frequency;
    int _frames;
    std::vector<float> _samples;
    std::vector<std::int16_t> _pcm16;  // used instead of _samples when not empty
    // A region's source and the index of the source's value its first value reads; the region's
    // own vectors stay empty while it has one.
    std::shared_ptr<const AudioClip> _source;
    std::int64_t _sourceFirst = 0;
};

// Guards clip samples and the mixer's voices between the game thread and the audio device's thread.
std::mutex& AudioLock();

}  // namespace gf
