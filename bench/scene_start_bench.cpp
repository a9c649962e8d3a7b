// The cost of the first frame of many new components (a scene being built, a big grid appearing).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/systems/engine_systems.h"

namespace {

// The total is static, so it runs on across engines and iterations instead of starting from zero
// for each.
class Counter : public gf::Component {
public:
    void Start() override { ++started; }
    static inline long started = 0;
};

void BM_FirstFrameOfNewComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Only the frame is timed: building the engine and its children, and freeing them below,
        // happen while the timer is paused.
        state.PauseTiming();
        auto engine =
            std::make_unique<gf::Engine>(gf::Engine::Options{{}, {}, 1, false}, gf::CreateEngineSystems);
        gf::Object* root = engine->ActiveScene().CreateObject("Root");
        for (int i = 0; i < count; ++i) root->CreateChild("Child")->AddComponent<Counter>();
        state.ResumeTiming();
        engine->Frame(1.0 / 60.0);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
// Sizes grow fourfold from 1024 to 262144, five in all, and Complexity fits a growth curve to
// their times using the N set above.
BENCHMARK(BM_FirstFrameOfNewComponents)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

}  // namespace

BENCHMARK_MAIN();
