#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace gf {

// Plays a clip through the engine's mixer. IsPlaying follows the clip's length in game time, with
// or without an audio device. Deactivating or destroying the object stops everything it plays.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // A new clip takes effect at the next Play; the sound playing now goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }

    // Plays the clip from the start (restarting it if it plays already). No clip: nothing happens.
    void Play();
    void Stop();  // stops the clip and every one-shot
    // The clip (not one-shots) is playing.
    bool IsPlaying() const;
    // Plays another clip over whatever plays, at `volumeScale` x the source's volume; Stop ends it.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    int PlayingOneShots() const;

    // Seconds into the clip while it plays; setting it seeks.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);
    // The same position in sample frames of the clip.
    int TimeSamples() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer& Mixer() const;

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioClip> _playingClip;
    bool _loop = false;
    float _volume = 1;
    bool _playOnAwake = false;
    VoiceId _voice = 0;
    mutable std::vector<VoiceId> _oneShots;
};

}  // namespace gf
