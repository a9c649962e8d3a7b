#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/demo_scene.h"
#include "engine/render/render_system.h"
#include "engine/render/rounded_rect_mask.h"
#include "engine/render/soft_shadow_corners.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace {

std::unique_ptr<gf::Engine> MakeEngine() {
    gf::Engine::Options options;
    options.persistentStore = false;
    return std::make_unique<gf::Engine>(options, gf::CreateEngineSystems);
}

// Laying out a word list as long as the game's largest (relayout forced by a text change).
void BM_TextLayoutWordList(benchmark::State& state) {
    auto engine = MakeEngine();
    gf::Object* o = engine->ActiveScene().CreateObject("List");
    o->Rect().SetSizeDelta({960, 300});
    auto* text = o->AddComponent<gf::Text>();
    text->SetFontSize(56);
    text->SetAlignment(gf::HorizontalAlignment::Center, gf::VerticalAlignment::Middle);
    const std::string words[2] = {"CAT DOG EMU OWL YAK BEE ANT ELK FOX HEN RAM COD EEL GNU",
                                  "CAT DOG EMU OWL YAK BEE ANT ELK FOX HEN RAM COD EEL GNV"};
    int i = 0;
    for (auto _ : state) {
        text->SetText(words[i ^= 1]);
        benchmark::DoNotOptimize(text->Characters().data());
    }
}
BENCHMARK(BM_TextLayoutWordList);

// One frame of the demo scene through the null backend: the draw list, glyph lookups and cached masks.
void BM_DrawListDemoScene(benchmark::State& state) {
    auto engine = MakeEngine();
    gf::BuildDemoScene(engine->ActiveScene());
    gf::RenderSystem::Of(*engine).SetBackend(std::make_unique<gf::NullRenderer>());
    engine->Frame(1 / 60.0);
    for (auto _ : state) gf::RenderSystem::Of(*engine).Draw(*engine);
}
BENCHMARK(BM_DrawListDemoScene);

// The whole demo frame drawn in software at full size.
void BM_OffscreenDemoFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    gf::BuildDemoScene(engine->ActiveScene());
    gf::RenderSystem::Of(*engine).SetBackend(std::make_unique<gf::OffscreenRenderer>(1080, 1920));
    engine->Frame(1 / 60.0);
    for (auto _ : state) gf::RenderSystem::Of(*engine).Draw(*engine);
}
BENCHMARK(BM_OffscreenDemoFrame)->Unit(benchmark::kMillisecond);

// Rebuilding a drag bar's mask, as happens on every frame the bar changes.
void BM_RoundedBarMask(benchmark::State& state) {
    float length = static_cast<float>(state.range(0));
    for (auto _ : state) {
        auto mask = gf::RoundedRectMask::Build({540, 960}, {0.7071f, -0.7071f}, {0.7071f, 0.7071f},
                                               -length / 2, -45, length, 90, 90, 1080, 1920);
        benchmark::DoNotOptimize(mask.rgba.data());
    }
}
BENCHMARK(BM_RoundedBarMask)->Arg(100)->Arg(900)->Unit(benchmark::kMicrosecond);

// Building a soft shadow's texture: once per card size and blur, and on each frame of a dialog's
// scale-in (its radius in pixels changes every frame). Arg: the scale of a dialog's radius and blur.
void BM_SoftShadowCorners(benchmark::State& state) {
    float scale = static_cast<float>(state.range(0)) / 100;
    for (auto _ : state) {
        auto corners = gf::SoftShadowCorners::Build(48 * scale, 48 * scale, 44 * scale, true);
        benchmark::DoNotOptimize(corners.rgba.data());
    }
}
BENCHMARK(BM_SoftShadowCorners)->Arg(50)->Arg(100)->Arg(178)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
