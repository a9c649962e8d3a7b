/*
 * Finds sounds by resource path, decodes them from WAV and shares the cached clip with later
 * callers. Load looks in the cache, then among the failed paths, and reads the file only when both
 * miss. Read uses neither, which lets it run off the main thread, with Add storing its result
 * afterwards.
 */
#include "engine/audio/audio_library.h"

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"

namespace gf {

AudioLibrary& AudioLibrary::Of(Engine& engine) {
    return engine.GetSystem<AudioLibrary>();
}

std::shared_ptr<AudioClip> AudioLibrary::Read(const Resources& resources, std::string_view path,
                                               std::string& error) {
    std::shared_ptr<AudioClip> clip;
    if (auto file = resources.FindAudio(path))
        clip = ReadWavFile(*file, error);
    else
        error = "no such sound";
    if (!clip) return nullptr;
    auto slash = path.rfind('/');
    // The clip is named after the last part of the path: "Sounds/found_word" gives "found_word".
    clip->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    return clip;
}

std::shared_ptr<AudioClip> AudioLibrary::Load(std::string_view path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    if (_failed.count(path)) return nullptr;
    std::string error;
    std::shared_ptr<AudioClip> clip = Read(_engine.GetResources(), path, error);
    if (!clip) {
        LogError("Audio: cannot load \"" + std::string(path) + "\": " + error);
        // Later loads of this path return null without reading or logging. Add can still supply a
        // clip, since the cache is checked first.
        _failed.emplace(path);
        return nullptr;
    }
    _clips.emplace(std::string(path), clip);
    return clip;
}

void AudioLibrary::Add(std::string_view path, std::shared_ptr<AudioClip> clip) {
    if (!clip || path.empty() || _clips.find(path) != _clips.end()) return;
    _clips.emplace(std::string(path), std::move(clip));
}

}  // namespace gf
