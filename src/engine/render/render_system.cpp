/*
 * Connects the engine's Render phase to a backend through a SceneRenderer bound to it. The
 * renderer refers to the backend, so it is destroyed first wherever the two are replaced or torn
 * down.
 */
#include "engine/render/render_system.h"

#include "engine/render/scene_renderer.h"

namespace gf {

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() {
    _renderer.reset();  // frees its textures while the backend is still there
    _backend.reset();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _renderer.reset();
    _invalid = true;
    _backend = std::move(backend);
    if (_backend) _renderer = std::make_unique<SceneRenderer>(*_backend);
}

void RenderSystem::Draw(Engine& engine) {
    if (_renderer) _renderer->Draw(engine, _clear, true, true);
}

void RenderSystem::DrawTo(Engine& engine, RenderBackend& backend) {
    if (&backend == _backend.get()) {
        Draw(engine);
        return;
    }
    // This renderer lives for one call, so nothing it holds is reused by the next draw to the same
    // backend.
    SceneRenderer renderer(backend);
    renderer.Draw(engine, _clear, true, true);
}

void RenderSystem::OnFrame(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Render || !_backend || !_renderer) return;
    // A backend that does not keep its frame must be redrawn each time; otherwise only an
    // invalidated frame is forced. The flag is cleared before drawing, so it forces one frame.
    bool force = _invalid || !_backend->KeepsPresentedFrame();
    _invalid = false;
    if (!_renderer->Draw(engine, _clear, force)) {
        ++_framesSkipped;
        return;
    }
    _backend->Present();
}

bool RenderSceneToPng(Engine& engine, int width, int height, const std::filesystem::path& path) {
    OffscreenRenderer frame(width, height);
    if (!frame.IsValid()) return false;
    RenderSystem::Of(engine).DrawTo(engine, frame);
    frame.Present();
    return frame.SavePng(path);
}

}  // namespace gf
