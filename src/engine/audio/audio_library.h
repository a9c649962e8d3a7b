#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"

namespace gf {

// Clips loaded from the packaged resources ("Sounds/found_word" finds Sounds/found_word.wav),
// loaded once and shared by path.
class AudioLibrary final : public EngineSystem {
public:
    static AudioLibrary& Of(Engine& engine);

    // The clip at `path`, or null (logged once per path) when it is missing or unreadable.
    std::shared_ptr<AudioClip> Load(std::string_view path);
    // Reads the clip at `path` without the cache, so a scene's preparation can read its sounds off the
    // main thread; null with `error` set when it is missing or unreadable.
    static std::shared_ptr<AudioClip> Read(const Resources& resources, std::string_view path,
                                           std::string& error);
    // Hands a clip read ahead to the cache (main thread); a path already cached keeps its clip.
    void Add(std::string_view path, std::shared_ptr<AudioClip> clip);
    bool IsCached(std::string_view path) const { return _clips.count(std::string(path)) > 0; }
    void Clear() { _clips.clear(); }

    explicit AudioLibrary(Engine& engine) : _engine(engine) {}

private:
    Engine& _engine;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
    std::set<std::string, std::less<>> _failed;
};

}  // namespace gf
