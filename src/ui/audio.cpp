#include "ui/audio.h"

#include "content/settings_player_profile.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"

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

// The engine's Played event, the players effects reuse, and the sound setting as last read.
class SoundEffects final : public EngineSystem {
public:
    // Players that have played their effect wait for the next one; a burst of more effects at once
    // than this gets players of its own, destroyed after their clip.
    static constexpr std::size_t kKeptPlayers = 8;

    Event<const std::string&> played;
    std::vector<Ref<AudioSource>> players;
    const KeyValueStore* settingsStore = nullptr;
    std::uint64_t settingsRevision = 0;
    bool on = true;

    // A kept player of the active scene that plays nothing now, or null.
    AudioSource* IdlePlayer(Scene& scene) {
        std::erase_if(players, [](const Ref<AudioSource>& p) { return p.Expired(); });
        for (const Ref<AudioSource>& p : players) {
            AudioSource* source = p.Get();
            if (&source->GetScene() == &scene && !source->IsPlaying()) return source;
        }
        return nullptr;
    }
};
}  // namespace

Event<const std::string&>& Audio::Played(Engine& engine) {
    return engine.FindOrAddSystem<SoundEffects>().played;
}

bool Audio::SoundEffectsOn(Engine& engine) {
    // Read again whenever the store has changed since: a frame full of effects parses nothing.
    auto& effects = engine.FindOrAddSystem<SoundEffects>();
    KeyValueStore& store = engine.Store();
    if (effects.settingsStore != &store || effects.settingsRevision != store.ContentRevision()) {
        SettingsPlayerProfile settings(store);
        settings.Load();
        effects.on = settings.soundEffects;
        effects.settingsStore = &store;
        effects.settingsRevision = store.ContentRevision();
    }
    return effects.on;
}

void Audio::PlayOnTemporarySource(Engine& engine, std::shared_ptr<AudioClip> clip, std::string_view heard) {
    auto& effects = engine.FindOrAddSystem<SoundEffects>();
    Scene& scene = engine.ActiveScene();
    AudioSource* source = effects.IdlePlayer(scene);
    if (!source) {
        Object* player = scene.CreateObject("Audio");
        source = player->AddComponent<AudioSource>();
        if (effects.players.size() < SoundEffects::kKeptPlayers)
            effects.players.emplace_back(source);
        else
            player->AddComponent<DestroyAfter>(clip->Length());
    }
    source->SetClip(std::move(clip));
    source->Play();
    if (effects.played.Empty()) return;
    // A handler that plays an effect itself must not change the name the others are given.
    std::string name(heard);
    effects.played.Raise(name);
}

void Audio::PlaySound(Engine& engine, const std::shared_ptr<AudioClip>& audioClip) {
    if (!SoundEffectsOn(engine) || !audioClip) return;
    PlayOnTemporarySource(engine, audioClip, audioClip->Name());
}

void Audio::PlaySound(Engine& engine, std::string_view clipPath) {
    if (clipPath.empty() || !SoundEffectsOn(engine)) return;
    if (auto clip = AudioLibrary::Of(engine).Load(clipPath))
        PlayOnTemporarySource(engine, std::move(clip), clipPath);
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
