#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace gf {

class Engine;
class Object;
class Component;

// A tree of objects under an invisible root. The engine drives its phases each frame.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return _engine; }
    const std::string& Name() const { return _name; }

    // The root covers the screen; canvases sit directly below it.
    Object& Root() { return *_root; }
    Object* CreateObject(std::string name, Object* parent = nullptr);
    Object* Find(std::string_view path) const;

    // Visits active objects depth first in hierarchy order (parents before children).
    void VisitActive(const std::function<void(Object&)>& visit);

    // Frame phases, in the order the engine calls them.
    void RunStarts();
    void RunUpdates(float deltaTime);
    void RunDestroys();
    bool HasPendingDestroys() const { return !_destroyQueue.empty(); }

    // Building left for later frames, so no one frame builds the whole of a big scene: a background
    // load runs one step a frame, in order, after the scene's build and before the scene may be
    // switched in; a scene loaded at once runs them all at once.
    void AddBuildStep(std::function<void()> step) { _buildSteps.push_back(std::move(step)); }
    bool HasBuildSteps() const { return _nextBuildStep < _buildSteps.size(); }
    // The next step, taken off the list (the loader's).
    std::function<void()> TakeBuildStep();

    // Internal bookkeeping for objects and components.
    void QueueStart(Component* component);
    void QueueDestroy(Object* object);
    void ForgetComponent(Component* component);

private:
    void CollectUpdating(Object& object);  // the started, enabled components that update, in tree order
    // Marks the kept list of updating components for rebuilding before the next updates.
    void UpdatingChanged() { _updatingStale = true; }

    Engine& _engine;
    std::string _name;
    std::unique_ptr<Object> _root;
    std::vector<Component*> _pendingStart;
    std::vector<Ref<Object>> _destroyQueue;
    // The components that update, in tree order, kept while nothing could change who they are: the
    // trees keep their shape (TreeRevision), no component starts, goes or stops needing updates.
    std::vector<Component*> _updating;
    std::uint64_t _updatingRevision = 0;
    bool _updatingStale = true;
    // Components waiting for Start on an inactive object are checked again only once an object or a
    // component has been switched (TreeRevision) or a new one is queued.
    std::uint64_t _startsCheckedAt = 0;
    bool _startQueued = false;
    std::vector<Component*> _startBatch;  // reused each frame so that starting allocates nothing
    std::vector<Component*> _startWaiting;
    bool _tearingDown = false;
    std::vector<std::function<void()>> _buildSteps;
    std::size_t _nextBuildStep = 0;
};

}  // namespace gf
