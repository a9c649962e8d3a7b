#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/routine_scheduler.h"
#include "engine/resources/resources.h"
#include "engine/store/store_writing.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace gf {

class Engine;
class KeyValueStore;
class Object;
class Scene;
class SceneLoader;

// Points of the frame at which engine systems run, in frame order:
// Input -> (Start, Update, routines) -> Tweens -> Animators -> Layout -> Render -> (end of frame).
enum class FramePhase { Input, Tweens, Animators, Layout, Render };

// A part of the engine that runs at fixed points of every frame (input, tweens, animators, layout,
// rendering), or a platform service. Systems are created once at start-up in a fixed order, found by
// type, and torn down in reverse order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrame(FramePhase /*phase*/, Engine& /*engine*/) {}
    // Teardown, before any scene or system is destroyed: join worker threads here, so no thread is
    // still running when the objects it reports to go away.
    virtual void StopWorkers() {}
};

// The engine a program runs: time, random numbers, the settings store, resources, routines, the
// scenes and the systems. Scenes reach all of it through here.
class Engine {
public:
    struct Options {
        std::filesystem::path dataDirectory;    // empty: no files (in-memory store, no log file)
        std::filesystem::path assetsDirectory;  // empty: Resources::DefaultRoot()
        std::uint64_t seed = 1;
        bool persistentStore = true;
        // The game writes its store on a worker, so that no frame waits for the disk.
        StoreWriting storeWriting = StoreWriting::OnCaller;
    };

    // `createSystems` adds the engine's own systems in their fixed order (CreateEngineSystems in
    // engine/systems/ for a program; a test may hand in fewer).
    Engine(Options options, void (*createSystems)(Engine&));
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    Random& GetRandom() { return _random; }
    KeyValueStore& Store();
    Resources& GetResources() { return _resources; }
    RoutineScheduler& Routines() { return _routines; }
    const std::filesystem::path& DataDirectory() const { return _options.dataDirectory; }

    // The scene that survives scene changes (long-lived controllers live here).
    Scene& PersistentScene() { return *_persistent; }
    Scene& ActiveScene() { return *_active; }
    // Builds a new scene; it does not run until it is switched in.
    std::unique_ptr<Scene> CreateScene(std::string name);
    // Replaces the active scene at the end of the current frame (at once outside a frame).
    void SwitchToScene(std::unique_ptr<Scene> scene);
    // The scene list by index, and background loads with a held switch-in.
    SceneLoader& Scenes();
    // Raised each time a scene has been switched in, the first one included.
    Event<Scene&> SceneLoaded;
    // Moves a top-level object of the active scene into the persistent scene.
    void KeepAcrossScenes(Object& object);

    // Calls from other threads, run on the main thread at the start of every frame.
    MainThreadQueue& MainThread() { return _mainThread; }

    // Runs one frame with the given unscaled delta time.
    void Frame(double deltaSeconds);
    bool InFrame() const { return _inFrame; }

    // Adds a system after the engine's own; it is found by type T.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        AddSystemEntry(std::type_index(typeid(T)), std::move(system));
        return ref;
    }
    // Adds an implementation found by its interface (a platform service: local, fake or real).
    template <class Interface, class Impl>
    Interface& AddSystemAs(std::unique_ptr<Impl> system) {
        Interface& ref = *system;
        AddSystemEntry(std::type_index(typeid(Interface)), std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    // For small holders of shared state that do no frame work and run no threads, so their place in
    // the order does not matter: added on first use.
    template <class T>
    T& FindOrAddSystem() {
        if (T* t = FindSystem<T>()) return *t;
        return AddSystem<T>();
    }
    // A system that must exist; a missing one is a start-up fault and throws.
    template <class T>
    T& GetSystem() {
        if (T* t = FindSystem<T>()) return *t;
        ThrowMissingSystem(typeid(T).name());
    }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    void AddSystemEntry(std::type_index type, std::unique_ptr<EngineSystem> system);
    [[noreturn]] static void ThrowMissingSystem(const char* typeName);
    void RunPhase(FramePhase phase);
    void ForEachScene(const std::function<void(Scene&)>& fn);

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    Options _options;
    MainThreadQueue _mainThread;
    Time _time;
    Random _random;
    std::unique_ptr<KeyValueStore> _store;
    Resources _resources;
    RoutineScheduler _routines;
    std::vector<SystemEntry> _systems;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _nextScene;
    std::unique_ptr<SceneLoader> _loader;
    double _nextStoreRetry = 0;
    bool _inFrame = false;
    bool _quitRequested = false;
};

}  // namespace gf
