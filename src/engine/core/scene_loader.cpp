/*
 * Carries a scene from its definition to a finished Scene, at once in LoadNow or spread over
 * frames. For a background load, Start runs the prepare step on a thread, BuildPrepared later
 * builds the scene and runs its leftover steps one per call, and TakeReadyScene hands it out and
 * drops the entry. The `requested` flag holds back preparations that were only started ahead until
 * LoadAsync claims them.
 */
#include "engine/core/scene_loader.h"

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"

namespace gf {

namespace {
// An empty prepare and a failed one both give build a null pointer. The catch also protects the
// worker, since an exception leaving a thread function ends the program.
std::shared_ptr<const void> RunPrepare(const SceneDefinition& definition) {
    if (!definition.prepare) return nullptr;
    try {
        return definition.prepare();
    } catch (...) {
        // The build step reads what it needs itself when nothing was prepared.
        LogError("Preparing scene " + definition.name +
                 " failed: " + DescribeException(std::current_exception()));
        return nullptr;
    }
}
}  // namespace

struct SceneLoader::Pending {
    int index;
    std::shared_ptr<SceneLoad> load;
    std::thread worker;
    std::atomic<bool> prepared{false};
    bool requested = false;            // by LoadAsync; a preparation started ahead waits for it to be built
    std::shared_ptr<const void> data;  // written by the worker before `prepared`
    std::unique_ptr<Scene> scene;
};

SceneLoader::SceneLoader(Engine& engine) : _engine(engine) {}

SceneLoader::~SceneLoader() {
    StopWorkers();
}

void SceneLoader::Register(int index, SceneDefinition definition) {
    _definitions[index] = std::move(definition);
}

bool SceneLoader::LoadNow(int index) {
    auto it = _definitions.find(index);
    if (it == _definitions.end()) {
        LogError("No scene with index " + std::to_string(index));
        return false;
    }
    auto scene = _engine.CreateScene(it->second.name);
    it->second.build(*scene, RunPrepare(it->second));
    while (scene->HasBuildSteps()) RunBuildStep(*scene, it->second.name);
    _engine.SwitchToScene(std::move(scene));
    return true;
}

SceneLoader::Pending* SceneLoader::Start(int index) {
    auto it = _definitions.find(index);
    if (it == _definitions.end()) {
        LogError("No scene with index " + std::to_string(index));
        return nullptr;
    }
    auto pending = std::make_unique<Pending>();
    pending->index = index;
    pending->load = std::make_shared<SceneLoad>();
    Pending* raw = pending.get();
    const SceneDefinition* definition = &it->second;
    // Both captured pointers stay put: the Pending is on the heap, so growth of the vector does
    // not move it, and map nodes keep their address when other scenes are registered.
    raw->worker = std::thread([raw, definition] {
        raw->data = RunPrepare(*definition);
        raw->load->_progress.store(0.5f, std::memory_order_release);
        // Stored last, so a main thread that sees `prepared` also sees `data`.
        raw->prepared.store(true, std::memory_order_release);
    });
    _pending.push_back(std::move(pending));
    return raw;
}

bool SceneLoader::Prepare(int index) {
    for (auto& pending : _pending)
        if (pending->index == index && !pending->requested) return true;
    return Start(index) != nullptr;
}

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(int index) {
    // After one Prepare(3), a first LoadAsync(3) claims that entry; a second finds it requested
    // and starts another load with its own handle.
    for (auto& pending : _pending) {
        if (pending->index != index || pending->requested) continue;
        pending->requested = true;
        return pending->load;
    }
    Pending* started = Start(index);
    if (!started) return nullptr;
    started->requested = true;
    return started->load;
}

void SceneLoader::Build(Pending& pending) {
    // Brief once `prepared` is set, but with _waitForPrepare it may block until prepare returns.
    // Joining first also keeps the worker's 0.5 from overwriting the 0.9 below.
    if (pending.worker.joinable()) pending.worker.join();
    const SceneDefinition& definition = _definitions.at(pending.index);
    pending.scene = _engine.CreateScene(definition.name);
    // A build that throws is logged and its scene kept as far as it got, so the load can still
    // finish.
    try {
        definition.build(*pending.scene, std::move(pending.data));
    } catch (...) {
        LogError("Building scene " + definition.name +
                 " failed: " + DescribeException(std::current_exception()));
    }
    if (!pending.scene->HasBuildSteps()) pending.load->_progress.store(0.9f, std::memory_order_release);
}

void SceneLoader::RunBuildStep(Scene& scene, const std::string& name) {
    std::function<void()> step = scene.TakeBuildStep();
    if (!step) return;
    try {
        step();
    } catch (...) {
        LogError("Building scene " + name + " failed: " + DescribeException(std::current_exception()));
    }
}

void SceneLoader::BuildPrepared() {
    for (auto& pending : _pending) {
        if (pending->scene && pending->scene->HasBuildSteps()) {
            RunBuildStep(*pending->scene, _definitions.at(pending->index).name);
            if (!pending->scene->HasBuildSteps())
                pending->load->_progress.store(0.9f, std::memory_order_release);
            continue;
        }
        if (pending->scene || !pending->requested) continue;
        if (pending->prepared.load(std::memory_order_acquire) || _waitForPrepare) Build(*pending);
    }
}

std::unique_ptr<Scene> SceneLoader::TakeReadyScene() {
    // Goes in start order; a load that is held back does not block a later one.
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        Pending& pending = **it;
        if (!pending.scene || pending.scene->HasBuildSteps() || !pending.load->AllowSceneActivation())
            continue;
        // Moved out before the erase destroys the Pending. The SceneLoad is shared, so a caller's
        // handle outlives the entry.
        std::unique_ptr<Scene> scene = std::move(pending.scene);
        pending.load->_progress.store(1.0f, std::memory_order_release);
        _pending.erase(it);
        return scene;
    }
    return nullptr;
}

void SceneLoader::StopWorkers() {
    // Destroying a joinable std::thread ends the program, so this must come before _pending goes.
    for (auto& pending : _pending)
        if (pending->worker.joinable()) pending->worker.join();
}

}  // namespace gf
