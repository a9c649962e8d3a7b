/*
 * Checks the life of scene objects and their components: callback order, deferred destruction,
 * weak references, errors in updates, reparenting, sibling order and size notices. A Recorder
 * writes its callbacks to a journal, which tests compare as a whole sequence. Changes of the
 * active state call back at once, Start and Update wait for Step, and Destroy takes effect at the
 * end of the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Records every callback into a shared journal.
class Recorder : public Component {
public:
    // Keeps a reference to the journal, not a copy, so the list must outlive the component,
    // including the callbacks made during engine teardown.
    Recorder(std::vector<std::string>& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    // Lets a test run its own code from inside Update, after the call has been noted.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnRectSizeChanged() override { Note("Size"); }

private:
    void Note(const char* what) { _journal.push_back(_tag + ":" + what); }
    std::vector<std::string>& _journal;
    std::string _tag;
};

class Thrower : public Component {
protected:
    void Update(float) override { throw std::runtime_error("boom"); }
};

// The journal outlives the engine, whose teardown still reports OnDisable/OnDestroy.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class LifecycleTest : public test::EngineTest {
protected:
    // Cleared before a test rather than after it, because the previous test's engine adds its
    // OnDisable and OnDestroy entries while being torn down.
    void SetUp() override { Journal().clear(); }
};

TEST_F(LifecycleTest, CallbacksRunInOrderAndStartOnceBeforeFirstUpdate) {
    auto& j = Journal();
    Object* o = Create("Thing");
    o->AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Step(2);
    EXPECT_EQ(j, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
    j.clear();
    o->SetActive(false);
    Step();
    o->SetActive(true);
    Step();
    // The step taken while inactive leaves no Update, and enabling again repeats neither Awake nor
    // Start.
    EXPECT_EQ(j, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:Update"}));
    j.clear();
    o->Destroy();
    EXPECT_TRUE(j.empty());
    Step();
    // The object still gets its Update in the frame after Destroy is requested; it is disabled and
    // destroyed once that frame's updates are over.
    EXPECT_EQ(j, (std::vector<std::string>{"a:Update", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
    auto& j = Journal();
    Object* parent = Create("Parent");
    parent->SetActive(false);
    Object* child = Create("Child", parent);
    // The child is active itself but sits under an inactive parent, so even Awake is held back
    // until the parent is switched on.
    child->AddComponent<Recorder>(j, "c");
    Step();
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    Step();
    EXPECT_EQ(j.back(), "c:Update");
    // Entries 0 and 1 came from the activation itself, so Start is the first thing the step adds,
    // ahead of Update.
    EXPECT_EQ(j[2], "c:Start");
}

TEST_F(LifecycleTest, DestroyRequestedInsideCallbackTakesEffectAtEndOfFrame) {
    auto& j = Journal();
    Object* victim = Create("Victim");
    victim->AddComponent<Recorder>(j, "v");
    Object* killer = Create("Killer");
    auto* k = killer->AddComponent<Recorder>(j, "k");
    Ref<Object> victimRef(victim);
    Ref<Object> killerRef(killer);
    // The function being run is stored in the killer's own component. Immediate destruction would
    // free it in the middle of the call, which is why removal has to wait. The captured locals
    // stay valid, since the call happens within Step below.
    k->onUpdate = [&] {
        victim->Destroy();
        killer->Destroy();  // destroying the object whose callback is running
        EXPECT_TRUE(victimRef) << "still alive until the end of the frame";
    };
    Step();
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(killerRef);
    EXPECT_EQ(scene().Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, RefExpiresWithItsObjectAndComponents) {
    auto& j = Journal();
    Object* parent = Create("Parent");
    Object* child = Create("Child", parent);
    auto* rec = child->AddComponent<Recorder>(j, "c");
    Ref<Object> childRef(child);
    Ref<Recorder> recRef(rec);
    EXPECT_EQ(childRef.Get(), child);
    // Destroying the parent takes the child and its components along, so references to either must
    // come back empty.
    parent->Destroy();
    Step();
    EXPECT_TRUE(childRef.Expired());
    EXPECT_EQ(recRef.Get(), nullptr);
    EXPECT_NE(std::find(j.begin(), j.end(), "c:OnDestroy"), j.end());
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedWithObjectAndFrameGoesOn) {
    LogCapture log;
    auto& j = Journal();
    // Created before the healthy object, so that an exception ending the frame early would cost
    // the second object its updates.
    Create("Faulty")->AddComponent<Thrower>();
    Create("Healthy")->AddComponent<Recorder>(j, "h");
    Step(2);
    EXPECT_TRUE(log.Contains("Faulty"));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "h:Update"), 2);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Object* a = Create("A");
    a->Rect().SetAnchoredPosition({100, 50});
    a->Rect().SetLocalScale(2.0f);
    Object* b = Create("B");
    b->Rect().SetAnchoredPosition({10, 20});
    Object* child = Create("Child", b);
    child->Rect().SetAnchoredPosition({5, 5});
    Vec3 world = child->Rect().WorldPosition();

    child->SetParent(a, true);
    EXPECT_EQ(child->Parent(), a);
    Vec3 after = child->Rect().WorldPosition();
    EXPECT_NEAR(after.x, world.x, 1e-3);
    EXPECT_NEAR(after.y, world.y, 1e-3);
    // A has scale 2, so keeping the child's world size of 1 requires a local scale of 1 / 2.
    EXPECT_NEAR(child->Rect().LocalScale().x, 0.5f, 1e-5);

    child->SetParent(b, false);
    EXPECT_NEAR(child->Rect().LocalScale().x, 0.5f, 1e-5) << "local values kept";
    // The child is under b at this point; putting b under it would close a loop in the tree.
    EXPECT_THROW(b->SetParent(child), std::invalid_argument);
}

TEST_F(LifecycleTest, SiblingOrderAndFind) {
    Object* p = Create("P");
    Object* a = Create("A", p);
    Object* b = Create("B", p);
    Object* c = Create("C", p);
    c->SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), c);
    a->SetAsLastSibling();
    EXPECT_EQ(p->Child(2), a);
    // The order goes from A, B, C to C, A, B after the first move and to C, B, A after the second,
    // leaving B in the middle.
    EXPECT_EQ(b->SiblingIndex(), 1u);
    EXPECT_EQ(scene().Find("P/B"), b);
    EXPECT_EQ(scene().Find("P/Z"), nullptr);
    // The path starts below the scene's root object and has the form Find accepts.
    EXPECT_EQ(b->Path(), "P/B");
}

TEST_F(LifecycleTest, SizeChangeNotifiesComponentsDownTheTree) {
    auto& j = Journal();
    Object* p = Create("P");
    Object* c = Create("C", p);
    // A stretched child takes its size from the parent, so resizing the parent changes the child
    // as well.
    c->Rect().Stretch();
    c->AddComponent<Recorder>(j, "c");
    // Discards the entries made by adding the component, leaving just the notices caused by the
    // resize.
    j.clear();
    p->Rect().SetSizeDelta({300, 200});
    EXPECT_EQ(j, (std::vector<std::string>{"c:Size"}));
    EXPECT_EQ(c->Rect().Size(), (Vec2{300, 200}));
    p->Rect().SetSizeDelta({300, 200});
    EXPECT_EQ(j.size(), 1u) << "no notice without a change";
}

}  // namespace
}  // namespace gf
