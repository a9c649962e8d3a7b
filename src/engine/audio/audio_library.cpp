#include "engine/audio/audio_library.h"

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"

namespace gf {

AudioLibrary& AudioLibrary::Of(Engine& engine) {
    return engine.GetSystem<AudioLibrary>();
}

std::shared_ptr<AudioClip> AudioLibrary::Load(std::string_view path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    if (_failed.count(path)) return nullptr;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (auto file = _engine.GetResources().FindAudio(path))
        clip = ReadWavFile(*file, error);
    else
        error = "no such sound";
    if (!clip) {
        LogError("Audio: cannot load \"" + std::string(path) + "\": " + error);
        _failed.emplace(path);
        return nullptr;
    }
    auto slash = path.rfind('/');
    clip->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    _clips.emplace(std::string(path), clip);
    return clip;
}

}  // namespace gf
