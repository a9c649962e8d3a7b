#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace gf {

class AudioClip;
class Engine;

// The one way a sound effect is played. Follows the stored settings (read again whenever the store
// has changed) and plays nothing while sound effects are off. Each effect gets a player of its own,
// so effects overlap; players that have finished are reused.
class Audio {
public:
    static void PlaySound(Engine& engine, const std::shared_ptr<AudioClip>& audioClip);
    // A clip from the packaged resources by path ("Sounds/word_success"); an empty path plays nothing.
    static void PlaySound(Engine& engine, std::string_view clipPath);
    // A clip of `length` sample frames of `clip` from frame `offset` on, reading its samples in place.
    static std::shared_ptr<AudioClip> MakeSubclip(const AudioClip& clip, std::int32_t offset,
                                                  std::int32_t length);
    static void PlaySoundRegion(Engine& engine, const std::shared_ptr<AudioClip>& audioClip,
                                std::int32_t offset, std::int32_t length);

    // Raised as each effect starts, with the resource path it was asked by (or the clip's name), so
    // tests and automated play can tell what was heard without a sound device.
    static Event<const std::string&>& Played(Engine& engine);

private:
    static bool SoundEffectsOn(Engine& engine);
    static void PlayOnTemporarySource(Engine& engine, std::shared_ptr<AudioClip> clip,
                                      std::string_view heard);
};

}  // namespace gf
