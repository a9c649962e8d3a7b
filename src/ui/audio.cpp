#include "ui/audio.h"

#include "content/settings_player_profile.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

namespace {
// Destroys its object after a span of game time: the lifetime of a one-shot player.
class DestroyAfter : public Component {
public:
    explicit DestroyAfter(float seconds) : _left(seconds) {}

protected:
    void Update(float dt) override {
        _left -= dt;
        if (_left <= 0) GetObject().Destroy();
    }

private:
    float _left;
};

// Holds the engine's Played event.
class PlayedEffects final : public EngineSystem {
public:
    Event<const std::string&> played;
};
}  // namespace

Event<const std::string&>& Audio::Played(Engine& engine) {
    return engine.FindOrAddSystem<PlayedEffects>().played;
}

bool Audio::SoundEffectsOn(Engine& engine) {
    SettingsPlayerProfile settings(engine.Store());
    settings.Load();
    return settings.soundEffects;
}

void Audio::PlayOnTemporarySource(Engine& engine, std::shared_ptr<AudioClip> clip, const std::string& heard) {
    float length = clip->Length();
    Object* player = engine.ActiveScene().CreateObject("Audio " + clip->Name());
    auto* source = player->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->Play();
    player->AddComponent<DestroyAfter>(length);
    if (auto* effects = engine.FindSystem<PlayedEffects>()) effects->played.Raise(heard);
}

void Audio::PlaySound(Engine& engine, const std::shared_ptr<AudioClip>& audioClip) {
    if (!SoundEffectsOn(engine) || !audioClip) return;
    PlayOnTemporarySource(engine, audioClip, audioClip->Name());
}

void Audio::PlaySound(Engine& engine, std::string_view clipPath) {
    if (clipPath.empty() || !SoundEffectsOn(engine)) return;
    if (auto clip = AudioLibrary::Of(engine).Load(clipPath))
        PlayOnTemporarySource(engine, std::move(clip), std::string(clipPath));
}

std::shared_ptr<AudioClip> Audio::MakeSubclip(const AudioClip& clip, std::int32_t offset,
                                              std::int32_t length) {
    LogInfo(Format("PLAY {0} {1}", offset, length));
    std::string name = clip.Name();
    name.append(std::to_string(offset)).append(std::to_string(length));
    // A clip not held by a shared pointer is read through a copy.
    std::shared_ptr<const AudioClip> source = clip.weak_from_this().lock();
    if (!source) source = std::make_shared<AudioClip>(clip);
    auto sub = AudioClip::FromRegion(std::move(name), std::move(source), offset, length);
    return sub;
}

void Audio::PlaySoundRegion(Engine& engine, const std::shared_ptr<AudioClip>& audioClip, std::int32_t offset,
                            std::int32_t length) {
    if (!SoundEffectsOn(engine) || !audioClip) return;
    auto sub = MakeSubclip(*audioClip, offset, length);
    std::string name = sub->Name();
    PlayOnTemporarySource(engine, std::move(sub), name);
}

}  // namespace gf
