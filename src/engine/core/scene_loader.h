#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gf {

class Engine;
class Scene;

// How a scene is made: `prepare` reads what can be read off the main thread (files, parsed records)
// and may be empty; `build` makes the objects on the main thread from what prepare returned, and
// may leave part of the building to later frames (Scene::AddBuildStep).
struct SceneDefinition {
    std::string name;
    std::function<std::shared_ptr<const void>()> prepare;
    std::function<void(Scene&, std::shared_ptr<const void> prepared)> build;
};

// One background load of a scene. Progress runs 0 -> 0.5 (prepared) -> 0.9 (built, its build steps
// run, waiting to be switched in) -> 1 (switched in, IsDone). While switching in is not allowed the load
// holds at 0.9.
class SceneLoad {
public:
    float Progress() const { return _progress.load(std::memory_order_acquire); }
    bool IsDone() const { return Progress() >= 1.0f; }
    bool AllowSceneActivation() const { return _allow.load(); }
    void SetAllowSceneActivation(bool allow) { _allow.store(allow); }

private:
    friend class SceneLoader;
    std::atomic<float> _progress{0};
    std::atomic<bool> _allow{true};
};

// The engine's scene list and its background loads. Prepare steps run on a thread of their own; the
// engine builds and switches in on the main thread at fixed points of the frame.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void Register(int index, SceneDefinition definition);
    bool Has(int index) const { return _definitions.contains(index); }
    // Loads and switches in a scene at once (the first scene of a run).
    bool LoadNow(int index);
    // Starts a background load; the scene replaces the active one when switched in. Null (logged)
    // for an index that names no scene. A preparation started ahead by Prepare is taken over.
    std::shared_ptr<SceneLoad> LoadAsync(int index);
    // Starts a scene's prepare step ahead of its load (say, while an earlier scene is still being
    // built), so a later LoadAsync of that index finds it done or under way. Nothing is built
    // until then. False (logged) for an index that names no scene.
    bool Prepare(int index);
    // With this set, a prepare step is waited for when the scene is built, so a fixed-step run
    // switches scenes on the same frame every time.
    void SetWaitForPrepare(bool wait) { _waitForPrepare = wait; }
    bool WaitsForPrepare() const { return _waitForPrepare; }

    // Frame points: builds prepared scenes, or runs one build step of a built one (start of frame),
    // and hands an allowed one to the engine
    // to switch in (end of frame). Returns the scene to switch in, if any.
    void BuildPrepared();
    std::unique_ptr<Scene> TakeReadyScene();
    // Joins the prepare threads (engine teardown).
    void StopWorkers();

private:
    struct Pending;
    Pending* Start(int index);
    void Build(Pending& pending);
    void RunBuildStep(Scene& scene, const std::string& name);

    Engine& _engine;
    std::map<int, SceneDefinition> _definitions;
    std::vector<std::unique_ptr<Pending>> _pending;
    bool _waitForPrepare = false;
};

}  // namespace gf
