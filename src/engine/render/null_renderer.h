/*
 * A backend that keeps only counters, with no pixels read or stored. Draw calls and triangles add
 * up from BeginFrame on, and Present copies them into the last-frame values, so the getters keep
 * reporting the finished frame while the next one is being drawn.
 */
#pragma once

#include <vector>

#include "engine/render/render_backend.h"

namespace gf {

// Draws nothing; counts what it was asked to draw, for logic tests and benchmarks.
class NullRenderer final : public RenderBackend {
public:
    NullRenderer(int width = 1080, int height = 1920) : _width(width), _height(height) {}

    int FramesPresented() const { return _frames; }
    int DrawCallsLastFrame() const { return _drawCallsLastFrame; }
    int TrianglesLastFrame() const { return _trianglesLastFrame; }
    int LiveTextures() const { return _liveTextures; }

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    bool DrawsPixels() const override { return false; }
    TextureId CreateTexture(int, int, const std::uint8_t*) override {
        ++_liveTextures;
        // Incremented before use, so the first id is 1 and 0 stays free to mean no texture.
        return ++_nextTexture;
    }
    void UpdateTexture(TextureId, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureId texture) override {
        // Other ids are not looked up, so the count relies on each texture being destroyed once.
        if (texture) --_liveTextures;
    }
    void BeginFrame(Color32) override {
        _drawCalls = 0;
        _triangles = 0;
    }
    void DrawTriangles(TextureId, const Vertex*, int, const int*, int indexCount) override {
        ++_drawCalls;
        // Three indices make a triangle: a quad with 6 indices adds 2.
        _triangles += indexCount / 3;
    }
    void Present() override {
        ++_frames;
        _drawCallsLastFrame = _drawCalls;
        _trianglesLastFrame = _triangles;
    }

private:
    int _width, _height;
    TextureId _nextTexture = 0;
    int _liveTextures = 0;
    int _frames = 0;
    int _drawCalls = 0, _triangles = 0;
    int _drawCallsLastFrame = 0, _trianglesLastFrame = 0;
};

}  // namespace gf
