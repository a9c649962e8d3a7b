/*
 * Checks how an engine owns its systems: their lookup by type and the order in which everything is
 * torn down. Small systems and a component write to a shared journal from their shutdown callbacks
 * and destructors, and the test compares the whole sequence after the engine is gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Static storage keeps the list alive past the engine, whose destructor is what writes to it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Service : public EngineSystem {
public:
    explicit Service(std::string name) : _name(std::move(name)) {}
    ~Service() override { Journal().push_back(_name + " destroyed"); }
    void StopWorkers() override { Journal().push_back(_name + " stopped"); }

private:
    std::string _name;
};
// Systems are told apart by type, so two separate classes are needed to have two services in one
// engine.
class First : public Service {
public:
    First() : Service("first") {}
};
class Second : public Service {
public:
    Second() : Service("second") {}
};

class SceneUser : public Component {
protected:
    void OnDestroy() override { Journal().push_back("scene object destroyed"); }
};

// Workers stop before anything is destroyed, so no thread outlives what it reports to; then the
// scenes go, then the systems in reverse order of creation.
TEST(EngineSystemsTest, TeardownStopsWorkersFirstThenScenesThenSystemsInReverse) {
    Journal().clear();
    {
        auto engine = test::MakeTestEngine();
        engine->AddSystem<First>();
        engine->AddSystem<Second>();
        engine->ActiveScene().CreateObject("User")->AddComponent<SceneUser>();
        // No frame runs before the engine goes away, and the expected journal lacks this entry:
        // calls still waiting at teardown are dropped, not run.
        engine->MainThread().Post([] { Journal().push_back("posted call ran"); });
    }
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"second stopped", "first stopped", "scene object destroyed",
                                        "second destroyed", "first destroyed"}));
}

TEST(EngineSystemsTest, TheEngineOwnSystemsExistFromTheStartAndAMissingOneIsAFault) {
    auto engine = test::MakeTestEngine();
    EXPECT_NE(engine->FindSystem<Screen>(), nullptr);
    EXPECT_NE(engine->FindSystem<TweenManager>(), nullptr);
    EXPECT_NE(engine->FindSystem<RenderSystem>(), nullptr);
    // GetSystem treats a missing system as a programming error and throws, and so does adding a
    // second one of a type already present.
    EXPECT_THROW(engine->GetSystem<First>(), std::logic_error);
    engine->AddSystem<First>();
    EXPECT_THROW(engine->AddSystem<First>(), std::logic_error);
}

}  // namespace
}  // namespace gf
