/*
 * Stores a clip's samples in one of three forms, floats, 16-bit values or a window onto another
 * clip, and reads them through one per-value path, Sample. The factories for ready samples and
 * regions start from an empty clip and then put their storage in place. The first SetData turns
 * the other forms into floats the clip owns. GetData and SetData hold AudioLock(), which the mixer
 * also holds while it reads.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace gf {

// One mutex for the whole process, built on first use. It is not recursive, so code that already
// holds it must not call GetData or SetData.
std::mutex& AudioLock() {
    static std::mutex lock;
    return lock;
}

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : _name(std::move(name)),
      _channels(std::max(1, channels)),
      _frequency(std::max(1, frequency)),
      _frames(std::max(0, frames)),
      _samples(static_cast<std::size_t>(_frames) * static_cast<std::size_t>(_channels), 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), frames, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> samples) {
    auto clip = Create(std::move(name), 0, channels, frequency);
    const std::size_t perFrame = static_cast<std::size_t>(clip->_channels);
    // Capped to fit the int in _frames. Seven stereo values give 3 frames, and the seventh is
    // dropped.
    const std::size_t frames = std::min<std::size_t>(samples.size() / perFrame, 0x7fffffff);
    samples.resize(frames * perFrame);
    clip->_frames = static_cast<int>(frames);
    clip->_samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int channels, int frequency,
                                                std::vector<std::int16_t> samples) {
    auto clip = Create(std::move(name), 0, channels, frequency);
    const std::size_t perFrame = static_cast<std::size_t>(clip->_channels);
    const std::size_t frames = std::min<std::size_t>(samples.size() / perFrame, 0x7fffffff);
    samples.resize(frames * perFrame);
    clip->_frames = static_cast<int>(frames);
    if (frames == 0) return clip;
    clip->_samples.clear();
    clip->_pcm16 = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromRegion(std::string name, std::shared_ptr<const AudioClip> source,
                                                 int offset, int frames) {
    // Without a source the region is a silent clip of the same frame count, with 1 channel at 1
    // Hz.
    if (!source) return Create(std::move(name), frames, 1, 1);
    auto clip = Create(std::move(name), 0, source->_channels, source->_frequency);
    clip->_frames = std::max(0, frames);
    // Frames become interleaved values here: offset 100 in a stereo source starts at value 200. A
    // negative offset is kept, and the values before the source's start read as 0.
    clip->_sourceFirst = static_cast<std::int64_t>(offset) * source->_channels;
    clip->_source = std::move(source);
    return clip;
}

std::size_t AudioClip::ValueCount() const {
    if (_source) return static_cast<std::size_t>(_frames) * static_cast<std::size_t>(_channels);
    return _pcm16.empty() ? _samples.size() : _pcm16.size();
}

// Reads the source live, so later writes to the source are heard through the region. A region of a
// region resolves by recursion through Sample.
float AudioClip::SourceSample(std::size_t index) const {
    const std::int64_t at = _sourceFirst + static_cast<std::int64_t>(index);
    if (at < 0 || at >= static_cast<std::int64_t>(_source->ValueCount())) return 0.0f;
    return _source->Sample(static_cast<std::size_t>(at));
}

void AudioClip::OwnSamples() {
    if (!_source) return;
    std::vector<float> values(ValueCount());
    // The values are read before _source is reset, because SourceSample goes through it.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = SourceSample(i);
    _source.reset();
    _samples = std::move(values);
}

bool AudioClip::GetData(int offset, std::span<float> out) const {
    std::lock_guard guard(AudioLock());
    const auto total = static_cast<std::int64_t>(ValueCount());
    const std::int64_t first = static_cast<std::int64_t>(offset) * _channels;
    bool whole = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int64_t index = first + static_cast<std::int64_t>(i);
        if (index < 0 || index >= total) {
            out[i] = 0.0f;
            whole = false;
        } else {
            out[i] = Sample(static_cast<std::size_t>(index));
        }
    }
    return whole;
}

bool AudioClip::SetData(int offset, std::span<const float> in) {
    std::lock_guard guard(AudioLock());
    // Must come before the 16-bit check and the size below: a region's own vectors are empty until
    // it has copied its values.
    OwnSamples();
    if (!_pcm16.empty()) {
        _samples.resize(_pcm16.size());
        // The same scaling as Sample, so unwritten values still read the same: 16384 becomes 0.5
        // and -32768 becomes -1.
        for (std::size_t i = 0; i < _pcm16.size(); ++i)
            _samples[i] = static_cast<float>(_pcm16[i]) * (1.0f / 32768.0f);
        _pcm16 = {};
    }
    const auto total = static_cast<std::int64_t>(_samples.size());
    const std::int64_t first = static_cast<std::int64_t>(offset) * _channels;
    bool whole = true;
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::int64_t index = first + static_cast<std::int64_t>(i);
        if (index < 0 || index >= total) {
            whole = false;
            continue;
        }
        _samples[static_cast<std::size_t>(index)] = in[i];
    }
    return whole;
}

}  // namespace gf
