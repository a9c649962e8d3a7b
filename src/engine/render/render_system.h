#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_backend.h"
#include "engine/render/window_renderer.h"

namespace gf {

class SceneRenderer;

// Draws the scenes at the Render phase of every frame through the backend it was given; with no
// backend it does nothing. The screen (gf::Screen) maps onto the whole output, y flipped.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem& Of(Engine& engine) { return engine.GetSystem<RenderSystem>(); }

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* Backend() const { return _backend.get(); }

    Color ClearColor() const { return _clear; }
    void SetClearColor(Color c) { _clear = c; }

    // Draws the current scenes into the backend without presenting (for a screenshot before
    // Present), waiting for pictures still decoding. Does nothing without a backend.
    void Draw(Engine& engine);
    // Draws the current scenes into any backend, without presenting, waiting for pictures.
    void DrawTo(Engine& engine, RenderBackend& backend);

    // At the Render phase: draws and presents, except that a backend which keeps its presented
    // frame is left alone while the frame would come out the same (an idle board at rest).
    void OnFrame(FramePhase phase, Engine& engine) override;
    // The next frame is drawn and presented even if nothing changed (the window was uncovered).
    void Invalidate() { _invalid = true; }
    int FramesSkipped() const { return _framesSkipped; }

private:
    std::unique_ptr<RenderBackend> _backend;
    std::unique_ptr<SceneRenderer> _renderer;  // textures of _backend live here
    Color _clear{0.93f, 0.94f, 0.96f, 1};
    bool _invalid = true;
    int _framesSkipped = 0;
};

// Renders the scenes as they stand into a width x height PNG (offscreen, no display needed).
bool RenderSceneToPng(Engine& engine, int width, int height, const std::filesystem::path& path);

}  // namespace gf
