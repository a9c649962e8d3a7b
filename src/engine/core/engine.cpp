#include "engine/core/engine.h"

#include <stdexcept>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {
std::unique_ptr<KeyValueStore> OpenStore(const Engine::Options& options) {
    if (!options.persistentStore || options.dataDirectory.empty()) return KeyValueStore::InMemory();
    return std::make_unique<KeyValueStore>(options.dataDirectory / "store.db", options.storeWriting);
}

// How often writes that could not reach the store are tried again (space may come back).
constexpr double kStoreRetrySeconds = 3.0;
}  // namespace

Engine::Engine(Options options, void (*createSystems)(Engine&))
    : _options(std::move(options)),
      _random(_options.seed),
      _store(OpenStore(_options)),
      _resources(_options.assetsDirectory.empty() ? Resources::DefaultRoot() : _options.assetsDirectory),
      _routines(_time) {
    if (createSystems) createSystems(*this);
    _loader = std::make_unique<SceneLoader>(*this);
    _persistent = std::make_unique<Scene>(*this, "Persistent");
    _active = std::make_unique<Scene>(*this, "Empty");
}

Engine::~Engine() {
    // Worker threads stop first, while everything they might report to still exists; what they
    // posted and the main thread has not run is dropped.
    _loader->StopWorkers();
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it) {
        try {
            it->system->StopWorkers();
        } catch (...) {
            LogError("Engine system failed to stop: " + DescribeException(std::current_exception()));
        }
    }
    _mainThread.Close();
    // Scenes go next: their components may still use systems and routines while tearing down.
    _nextScene.reset();
    _active.reset();
    _persistent.reset();
    _loader.reset();  // a scene built but never switched in
    // Systems go last, in reverse order of creation: a later one may use an earlier one.
    while (!_systems.empty()) _systems.pop_back();
}

void Engine::AddSystemEntry(std::type_index type, std::unique_ptr<EngineSystem> system) {
    for (auto& s : _systems)
        if (s.type == type) throw std::logic_error(std::string("Engine system added twice: ") + type.name());
    _systems.push_back({type, std::move(system)});
}

void Engine::ThrowMissingSystem(const char* typeName) {
    throw std::logic_error(std::string("Engine system not created at start-up: ") + typeName);
}

KeyValueStore& Engine::Store() {
    return *_store;
}

SceneLoader& Engine::Scenes() {
    return *_loader;
}

std::unique_ptr<Scene> Engine::CreateScene(std::string name) {
    return std::make_unique<Scene>(*this, std::move(name));
}

void Engine::SwitchToScene(std::unique_ptr<Scene> scene) {
    if (_inFrame) {
        _nextScene = std::move(scene);
        return;
    }
    _active = std::move(scene);
    SceneLoaded.Raise(*_active);
}

void Engine::KeepAcrossScenes(Object& object) {
    object.SetParent(&_persistent->Root(), true);
}

void Engine::ForEachScene(const std::function<void(Scene&)>& fn) {
    fn(*_persistent);
    fn(*_active);
}

void Engine::RunPhase(FramePhase phase) {
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        try {
            _systems[i].system->OnFrame(phase, *this);
        } catch (...) {
            LogError("Engine system failed: " + DescribeException(std::current_exception()));
        }
    }
}

void Engine::Frame(double deltaSeconds) {
    _inFrame = true;
    _time.Advance(deltaSeconds);
    {
        // What the frame stores reaches the file in one transaction at its end: one commit however
        // many records change (a level's first frame writes several), and a kill keeps all or none.
        KeyValueStore::Transaction frameWrites(*_store);
        _mainThread.RunPending();
        _loader->BuildPrepared();
        RunPhase(FramePhase::Input);
        ForEachScene([](Scene& s) { s.RunStarts(); });
        float dt = _time.DeltaTime();
        ForEachScene([dt](Scene& s) { s.RunUpdates(dt); });
        _routines.RunFramePhase();
        RunPhase(FramePhase::Tweens);
        RunPhase(FramePhase::Animators);
        RunPhase(FramePhase::Layout);
        RunPhase(FramePhase::Render);
        _routines.RunEndOfFrame();
        // Destroys requested by OnDestroy handlers are applied in the same pass.
        for (int guard = 0; guard < 8; ++guard) {
            bool any = _persistent->HasPendingDestroys() || _active->HasPendingDestroys();
            if (!any) break;
            ForEachScene([](Scene& s) { s.RunDestroys(); });
        }
    }
    if (_store->PendingWrites() > 0 && _time.UnscaledTime() >= _nextStoreRetry) {
        _nextStoreRetry = _time.UnscaledTime() + kStoreRetrySeconds;
        _store->RetryPendingWrites();
    }
    if (auto loaded = _loader->TakeReadyScene()) _nextScene = std::move(loaded);
    _inFrame = false;
    if (_nextScene) {
        _active = std::move(_nextScene);
        SceneLoaded.Raise(*_active);
    }
}

}  // namespace gf
