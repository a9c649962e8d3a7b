#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/tree_revision.h"

namespace gf {

Scene::Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {
    _root = std::make_unique<Object>(*this, "Root");
    // Without a parent the size delta is the whole size, so this replaces the default 100 by 100
    // with zero.
    _root->Rect().SetSizeDelta({0, 0});
}

Scene::~Scene() {
    // Set first, so that nothing torn down below can queue a start.
    _tearingDown = true;
    _root->Teardown();
    _pendingStart.clear();
    _destroyQueue.clear();
    // Done by hand while the lists still exist; member order would destroy them before the root.
    _root.reset();
}

Object* Scene::CreateObject(std::string name, Object* parent) {
    return (parent ? parent : _root.get())->CreateChild(std::move(name));
}

Object* Scene::Find(std::string_view path) const {
    return _root->Find(path);
}

namespace {
void Visit(Object& o, const std::function<void(Object&)>& visit) {
    // An inactive object hides its whole subtree.
    if (!o.ActiveSelf()) return;
    visit(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), visit);
}
}  // namespace

void Scene::VisitActive(const std::function<void(Object&)>& visit) {
    for (std::size_t i = 0; i < _root->ChildCount(); ++i) Visit(*_root->Child(i), visit);
}

void Scene::QueueStart(Component* component) {
    if (_tearingDown) return;
    _pendingStart.push_back(component);
    _startQueued = true;
}

void Scene::QueueDestroy(Object* object) {
    _destroyQueue.push_back(object);
}

void Scene::ForgetComponent(Component* component) {
    std::erase(_pendingStart, component);
    std::erase(_startWaiting, component);
    std::replace(_startBatch.begin(), _startBatch.end(), component, static_cast<Component*>(nullptr));
    std::replace(_updating.begin(), _updating.end(), component, static_cast<Component*>(nullptr));
    _updatingStale = true;
}

void Scene::RunStarts() {
    if (_pendingStart.empty()) return;
    // Nothing switched on and nothing new: every component still waiting keeps waiting.
    if (!_startQueued && _startsCheckedAt == TreeRevision()) return;
    _startQueued = false;
    const std::uint64_t checked = TreeRevision();  // what the Starts below switch is looked at next frame
    // Components of inactive objects wait here until they are shown; the two lists keep their
    // capacity from frame to frame.
    std::vector<Component*>& batch = _startBatch;
    std::vector<Component*>& waiting = _startWaiting;
    batch.clear();
    waiting.clear();
    batch.swap(_pendingStart);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (!c) continue;
        if (c->_destroyed || c->_started) continue;
        if (c->IsActiveAndEnabled()) {
            c->_started = true;
            _updatingStale = true;
            c->CallStart();
        } else {
            waiting.push_back(c);
        }
        // A component torn down by an earlier Start is already nulled in the batch by
        // ForgetComponent, so one pass stays linear in the number of new components.
    }
    _pendingStart.insert(_pendingStart.begin(), waiting.begin(), waiting.end());
    waiting.clear();
    batch.clear();
    _startsCheckedAt = checked;
}

void Scene::CollectUpdating(Object& object) {
    if (!object.ActiveSelf()) return;
    // Every object visited here is active in the hierarchy: its parent was, and so is it.
    for (auto& c : object.Components())
        if (c->_started && c->_updates && c->_enabled && !c->_destroyed) _updating.push_back(c.get());
    for (auto& child : object.Children()) CollectUpdating(*child);
}

void Scene::RunUpdates(float deltaTime) {
    if (_updatingStale || _updatingRevision != TreeRevision()) {
        _updating.clear();
        for (auto& top : _root->Children()) CollectUpdating(*top);
        _updatingRevision = TreeRevision();
        _updatingStale = false;
    }
    // The list is the frame's snapshot: what an update adds or switches on updates from the next
    // frame, what it destroys is nulled here (ForgetComponent) and what it switches off is skipped.
    for (std::size_t i = 0; i < _updating.size(); ++i) {
        Component* c = _updating[i];
        if (c && c->IsActiveAndEnabled()) {
            c->CallUpdate(deltaTime);
            if (!c->_updates) _updatingStale = true;
        }
    }
}

void Scene::RunDestroys() {
    if (_destroyQueue.empty()) return;
    std::vector<Ref<Object>> queue;
    // Objects queued during the destruction wait for the next call.
    queue.swap(_destroyQueue);
    // Objects below another queued object go with it.
    std::vector<Object*> tops;
    for (auto& ref : queue) {
        Object* o = ref.Get();
        if (!o) continue;
        bool covered = false;
        // If a panel and a button inside it are both queued, only the panel is kept.
        for (Object* p = o->Parent(); p; p = p->Parent())
            if (p->IsDestroyPending()) {
                covered = true;
                break;
            }
        if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
    }
    // Destroying one object may take another with it, so the plain pointers become weak references
    // first.
    std::vector<Ref<Object>> topRefs(tops.begin(), tops.end());
    for (auto& ref : topRefs)
        if (Object* o = ref.Get()) o->DestroyNow();
}

std::function<void()> Scene::TakeBuildStep() {
    if (!HasBuildSteps()) return {};
    // The index advances before the step runs, so a step may add more. After the last of three it
    // equals the size, and list and index start afresh.
    std::function<void()> step = std::move(_buildSteps[_nextBuildStep++]);
    if (!HasBuildSteps()) {
        _buildSteps.clear();
        _nextBuildStep = 0;
    }
    return step;
}

}  // namespace gf
