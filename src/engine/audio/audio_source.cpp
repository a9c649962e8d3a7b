/*
 * Gives a component one main voice and a list of overlapping one-shots in the shared mixer,
 * holding them by id. An id may outlive its voice, so playing state is asked of the mixer.
 * Disabling or destroying the source stops them all.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace gf {

AudioMixer& AudioSource::Mixer() const {
    return AudioMixer::Of(GetEngine());
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) Mixer().SetLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice) Mixer().SetVolume(_voice, _volume);
}

void AudioSource::Play() {
    auto& mixer = Mixer();
    // The old voice stops even when nothing new can start. Id 0 is ignored by the mixer.
    mixer.Stop(_voice);
    _voice = 0;
    if (!_clip || !IsActiveAndEnabled()) return;
    // Remembers which clip the voice plays, so TimeSamples uses that clip's frequency even if
    // _clip differs later.
    _playingClip = _clip;
    _voice = mixer.Play(_clip, _volume, _loop);
}

void AudioSource::Stop() {
    if (_voice == 0 && _oneShots.empty()) return;
    auto& mixer = Mixer();
    mixer.Stop(_voice);
    _voice = 0;
    for (VoiceId id : _oneShots) mixer.Stop(id);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && Mixer().IsPlaying(_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    auto& mixer = Mixer();
    // Ended one-shots are dropped here to keep the list from growing.
    std::erase_if(_oneShots, [&](VoiceId id) { return !mixer.IsPlaying(id); });
    // The volume is fixed at the start: 0.5 scaled by 0.5 plays at 0.25, and a later SetVolume
    // does not reach it.
    if (VoiceId id = mixer.Play(std::move(clip), _volume * std::max(0.0f, volumeScale), false))
        _oneShots.push_back(id);
}

int AudioSource::PlayingOneShots() const {
    auto& mixer = Mixer();
    std::erase_if(_oneShots, [&](VoiceId id) { return !mixer.IsPlaying(id); });
    return static_cast<int>(_oneShots.size());
}

float AudioSource::PlaybackTime() const {
    return _voice ? static_cast<float>(Mixer().Time(_voice)) : 0.0f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (_voice) Mixer().SetTime(_voice, seconds);
}

int AudioSource::TimeSamples() const {
    if (!_voice || !_playingClip) return 0;
    return static_cast<int>(std::floor(Mixer().Time(_voice) * _playingClip->Frequency()));
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace gf
