#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_backend.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/draw_context.h"

namespace gf {

class Engine;
class Object;
class Scene;
class Graphic;
class Shadow;

// Builds the frame's draw list from the scene trees and sends it to one backend: each graphic emits
// its own quads through the DrawContext, and this keeps the sorting, the batching and the backend's
// textures (pictures, glyph pages, rounded corners) for the frames that follow. The sorted list of
// graphics is walked out of the trees again only when they change shape (TreeRevision); the canvas
// groups' alphas, which animate, are read every frame.
class SceneRenderer final : public DrawContext {
public:
    explicit SceneRenderer(RenderBackend& backend);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears and draws; the caller presents. Unless `force`, a frame that would come out exactly as
    // the one drawn last (same quads, textures, colours and size) is not sent to the backend, and
    // Draw returns false: the backend still shows it.
    // Unless `waitForPictures` or the backend waits for them, a picture still decoding is left out
    // of the frame (and shows in a later one).
    bool Draw(Engine& engine, Color clear, bool force = true, bool waitForPictures = false);
    int GraphicsDrawnLastFrame() const { return _graphicsDrawn; }

    bool DrawsPixels() const override { return _backend.DrawsPixels(); }
    Picture GetPicture(const std::string& name) override;
    TextureId GlyphPage(const GlyphAtlas::Page& page) override;
    const Corners& RoundedCorners(float radiusX, float radiusY, float blur) override;

protected:
    bool FiltersTurnedQuads() const override { return _backend.FiltersTurnedQuads(); }
    void TurnedRoundedRectangle(gf::Rect rect, float radius, Color32 color) override;

private:
    struct Entry {
        int order;
        int sequence;
        int group;  // the nearest object with canvas groups at or above the graphic, or -1
        Graphic* graphic;
        const Shadow* shadow;
        const Object* canvas;  // the outermost canvas above the graphic, or null
    };
    // An object with canvas groups; its alpha is the product of theirs and its parent group's.
    struct Group {
        Object* object;
        int parent;  // index of the enclosing group, or -1
        float alpha;
        bool hidden;  // its alpha or an enclosing group's is 0 or less: nothing below shows
    };
    struct DrawList {
        std::vector<Entry> entries;  // in drawing order
        std::vector<Group> groups;   // parents before children
    };

    void Collect(Object& object, int order, int group, const Object* canvas, DrawList& out, int& sequence);
    void BuildDrawList(Engine& engine, DrawList& out);
    void UpdateGroupAlphas(DrawList& list);
    bool DrawListCurrent(Engine& engine) const;
    void CheckDrawList(Engine& engine);
    void Place(Object& object);
    void Push(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color32 color) override;
    void Flush();
    bool SameAsLastFrame() const;
    bool SameQuadsAsLastFrame() const;  // the same, textures aside
    void FreePictureTextures();
    // What a frame was drawn from: when none of it has changed since a frame that came out as the one
    // before it, the next comes out the same again and is not built.
    struct Inputs {
        std::uint64_t tree = 0, transforms = 0, appearance = 0;
        Vec2 scale{};
        Color32 clear{};
        int width = -1, height = -1;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs(Engine& engine, Color clear) const;
    // Sends the frame drawn last again (a backend that shows only what it is sent each frame).
    void SendLastFrame();
    Inputs _drawnFrom;     // the inputs of the frame built last
    bool _settled = false;  // that frame came out as the one before it, from the same inputs
    bool _picturePending = false;  // a picture of the frame being built was still decoding

    RenderBackend& _backend;
    Vec2 _scale{1, 1};
    float _outputHeight = 0;
    int _graphicsDrawn = 0;

    // The frame is recorded first and sent at its end, so that it can be compared with the last one.
    struct Batch {
        TextureId texture;
        int firstVertex, vertexCount, firstIndex, indexCount;
        bool operator==(const Batch&) const = default;
    };
    TextureId _batchTexture = 0;
    int _batchVertex = 0, _batchIndex = 0;
    std::vector<RenderBackend::Vertex> _vertices, _lastVertices;
    std::vector<int> _indices, _lastIndices;
    std::vector<Batch> _batches, _lastBatches;
    Color32 _clear{}, _lastClear{};
    int _lastWidth = -1, _lastHeight = -1;
    bool _texturesChanged = true;  // a texture was made, changed or freed since the last frame sent
    DrawList _list;
    std::uint64_t _listRevision = 0;  // TreeRevision when _list was built; 0: never
    const Scene* _listScenes[2] = {nullptr, nullptr};
    DrawList _check;  // debug builds compare the kept list with a fresh one in here

    const Engine* _pictureEngine = nullptr;  // picture textures belong to this engine's pictures
    // Pictures not drawn for this many frames give their texture back (a past collection's
    // background); a picture drawn again is decoded again.
    static constexpr int kPictureIdleFrames = 600;
    struct PictureTex {
        Picture picture;
        long lastFrame = 0;
    };
    std::map<std::string, PictureTex, std::less<>> _pictureTextures;
    long _frame = 0;
    bool _waitForPictures = true;
    std::vector<std::string> _evictedNow;  // scratch, kept to reuse its buffer
    struct PageTex {
        TextureId texture = 0;
        int version = 0;
    };
    std::map<std::uint64_t, PageTex> _pageTextures;  // by page serial
    std::uint64_t _freedPagesSeen = 0;               // the font library's count when last looked
    void FreeDeadPageTextures();
    // Corner textures by radius (and shadow blur) in quarter texels; bars of one height share one.
    using CornerKey = std::tuple<int, int, int>;
    struct CornerTex {
        Corners corners;
        bool used = false;
        long lastUsed = 0;  // the frame that last drew from it
    };
    static CornerKey KeyOf(float radiusX, float radiusY, float blur);
    const Corners& CornersFor(CornerKey key);
    // A soft shadow whose size on the output moves (a dialog scaling in or out) is drawn, scaled, from
    // the texture of its size at its canvas' scale, so no frame of the animation builds one; a size
    // that holds still for a frame gets a texture of its own, so that the still picture is exact.
    const Corners& ShadowCorners(float radiusX, float radiusY, float blur);
    // Output pixels per unit of the current graphic's canvas, or 0 when it is on none.
    float CanvasPixelsPerUnit() const;
    void FreeUnusedCorners();
    std::map<CornerKey, CornerTex> _corners;
    // Shadow sizes drawn from their canvas-scale texture this frame and the last one.
    std::vector<CornerKey> _scaledShadows, _scaledShadowsLast;
    // Shadow textures no graphic drew from this frame stay for when it shows again (a dialog shown
    // twice), up to this many; the least recently used go first.
    static constexpr int kSpareShadows = 3;
    const Object* _canvas = nullptr;  // the current graphic's
    // Masks of turned bars drawn this frame, freed when it ends.
    std::vector<TextureId> _frameTextures;
};

}  // namespace gf
