#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/tree_revision.h"
#include "engine/decode/picture_cache.h"
#include "engine/log/log.h"
#include "engine/render/rounded_corners.h"
#include "engine/render/rounded_rect_mask.h"
#include "engine/render/soft_shadow_corners.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/shadow.h"

namespace gf {

namespace {
#ifdef NDEBUG
constexpr bool kCheckDrawList = false;
// Debug builds draw a frame the inputs say is unchanged all the same, and stop when it differs.
constexpr bool kCheckUnchangedFrames = false;
#else
constexpr bool kCheckDrawList = true;
constexpr bool kCheckUnchangedFrames = true;
#endif
}  // namespace

SceneRenderer::SceneRenderer(RenderBackend& backend) : _backend(backend) {}

// The backend is held by reference and must still be alive here. The masks in _frameTextures need
// no loop, since Draw destroys them before it returns.
SceneRenderer::~SceneRenderer() {
    for (auto& [name, t] : _pictureTextures) _backend.DestroyTexture(t.picture.texture);
    for (auto& [page, t] : _pageTextures) _backend.DestroyTexture(t.texture);
    for (auto& [key, c] : _corners) _backend.DestroyTexture(c.corners.texture);
}

void SceneRenderer::Collect(Object& object, int order, int group, const Object* canvasObject, DrawList& out,
                            int& sequence) {
    // Returning here leaves out the whole subtree, as does the disabled canvas below.
    if (!object.ActiveSelf()) return;
    const std::uint8_t tags = object.ComponentTags();
    if (tags & kTagCanvas) {
        auto* canvas = object.FindTagged<Canvas>(kTagCanvas);
        if (!canvas->Enabled()) return;
        // A nested canvas replaces the order it inherited for everything below it, while
        // canvasObject stays at the outermost one.
        order = canvas->EffectiveSortingOrder();
        if (!canvasObject) canvasObject = &object;
    }
    if (tags & kTagCanvasGroup) {
        // Alpha and hidden are placeholders until UpdateGroupAlphas runs. The group is appended
        // before its children are walked, so a parent's index is lower than its child's: a first
        // group gets index 0 and parent -1, one nested in it index 1 and parent 0.
        out.groups.push_back({&object, group, 1.0f, false});
        group = static_cast<int>(out.groups.size()) - 1;
    }
    if (tags & kTagGraphic) {
        const Shadow* shadow = object.FindTagged<Shadow>(kTagShadow);
        if (shadow && !shadow->Enabled()) shadow = nullptr;
        for (auto& c : object.Components())
            if ((c->Tags() & kTagGraphic) && c->Enabled())
                out.entries.push_back(
                    {order, sequence++, group, static_cast<Graphic*>(c.get()), shadow, canvasObject});
    }
    // Children come after their parent's own graphics, so at an equal order they draw on top of
    // it.
    for (auto& child : object.Children()) Collect(*child, order, group, canvasObject, out, sequence);
}

void SceneRenderer::BuildDrawList(Engine& engine, DrawList& out) {
    out.entries.clear();
    out.groups.clear();
    int sequence = 0;
    // One sequence runs through both scenes, so at an equal order the persistent scene's graphics
    // draw over the active scene's.
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (auto& top : scene->Root().Children()) Collect(*top, 0, -1, nullptr, out, sequence);
    // The sequence number keeps hierarchy order within a sorting order, without the scratch
    // buffer std::stable_sort would allocate.
    std::sort(out.entries.begin(), out.entries.end(), [](const Entry& a, const Entry& b) {
        // Sequence numbers are unique within a list, so no two entries tie and the result does not
        // depend on how std::sort treats equals.
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

void SceneRenderer::UpdateGroupAlphas(DrawList& list) {
    // Group alpha multiplies down the tree, rather than per graphic up the tree.
    for (Group& g : list.groups) {
        // The parent stands earlier in the list, so its alpha is already this frame's.
        const Group* parent = g.parent >= 0 ? &list.groups[static_cast<std::size_t>(g.parent)] : nullptr;
        float alpha = parent ? parent->alpha : 1.0f;
        // Several enabled groups on one object multiply together: 0.5 and 0.5 under a parent at
        // 0.5 give 0.125. A disabled one leaves the alpha as it is.
        for (auto& c : g.object->Components())
            if ((c->Tags() & kTagCanvasGroup) && c->Enabled())
                alpha *= static_cast<CanvasGroup*>(c.get())->Alpha();
        g.alpha = alpha;
        // The parent's flag is needed besides the product: a parent at -1 and a child at -0.5
        // multiply to 0.5, yet the child must stay hidden.
        g.hidden = (parent && parent->hidden) || alpha <= 0;
    }
}

bool SceneRenderer::DrawListCurrent(Engine& engine) const {
    // The scene pointers are compared too, so a switch of scene rebuilds the list even at an
    // unchanged revision. They start as null, which makes the first call fail.
    return _listRevision == TreeRevision() && _listScenes[0] == &engine.ActiveScene() &&
           _listScenes[1] == &engine.PersistentScene();
}

// A kept list that differs from a fresh one means a change to the trees that did not raise
// TreeRevision: a fault in the engine, stopped here in debug builds before it shows as a stale
// frame somewhere far away.
void SceneRenderer::CheckDrawList(Engine& engine) {
    BuildDrawList(engine, _check);
    UpdateGroupAlphas(_check);
    // Equal sizes come first because the loops index both lists with one counter. Alphas are left
    // out, being refreshed each frame, and the sequence is implied by the position.
    bool same = _check.entries.size() == _list.entries.size() && _check.groups.size() == _list.groups.size();
    for (std::size_t i = 0; same && i < _list.entries.size(); ++i) {
        const Entry &a = _list.entries[i], &b = _check.entries[i];
        same = a.order == b.order && a.group == b.group && a.graphic == b.graphic && a.shadow == b.shadow &&
               a.canvas == b.canvas;
    }
    for (std::size_t i = 0; same && i < _list.groups.size(); ++i)
        same = _list.groups[i].object == _check.groups[i].object &&
               _list.groups[i].parent == _check.groups[i].parent;
    if (!same) {
        LogError("Draw list out of date: a change to the object trees did not mark them changed");
        std::abort();
    }
}

void SceneRenderer::Place(Object& object) {
    const Mat4& m = object.Rect().World();  // kept: no copy, no walk when nothing above moved
    auto out = [&](Vec3 w) { return Vec2{w.x * _scale.x, _outputHeight - w.y * _scale.y}; };
    _origin = out(m.TransformPoint({0, 0, 0}));
    _axisX = out(m.TransformPoint({1, 0, 0})) - _origin;
    _axisY = out(m.TransformPoint({0, 1, 0})) - _origin;
}

SceneRenderer::Inputs SceneRenderer::CurrentInputs(Engine& engine, Color clear) const {
    Vec2 screen = Screen::Of(engine).Size();
    Inputs in;
    in.tree = TreeRevision();
    in.transforms = TransformRevision();
    in.appearance = AppearanceRevision();
    in.scale = {screen.x > 0 ? _backend.Width() / screen.x : 1, screen.y > 0 ? _backend.Height() / screen.y : 1};
    in.clear = ToColor32(clear);
    in.width = _backend.Width();
    in.height = _backend.Height();
    return in;
}

void SceneRenderer::SendLastFrame() {
    _backend.BeginFrame(_lastClear);
    for (const Batch& b : _lastBatches)
        _backend.DrawTriangles(b.texture, _lastVertices.data() + b.firstVertex, b.vertexCount,
                               _lastIndices.data() + b.firstIndex, b.indexCount);
}

bool SceneRenderer::Draw(Engine& engine, Color clear, bool force, bool waitForPictures) {
    _engine = &engine;
    _waitForPictures = waitForPictures || _backend.WaitsForPictures();
    if (_pictureEngine != &engine) {
        _pictureEngine = &engine;
        for (auto& [name, t] : _pictureTextures) _backend.DestroyTexture(t.picture.texture);
        _pictureTextures.clear();
        _settled = false;
    }
    const Inputs inputs = CurrentInputs(engine, clear);
    const bool unchanged = _settled && inputs == _drawnFrom && DrawListCurrent(engine);
    if (unchanged && !kCheckUnchangedFrames) {
        // Nothing it was drawn from has changed: the frame on show (or sent last) is this one. A
        // backend that draws nothing is not even sent it again.
        if (!force) return false;
        if (_backend.DrawsPixels()) SendLastFrame();
        return true;
    }
    _scale = inputs.scale;
    _outputHeight = static_cast<float>(_backend.Height());

    if (!DrawListCurrent(engine)) {
        BuildDrawList(engine, _list);
        _listRevision = TreeRevision();
        _listScenes[0] = &engine.ActiveScene();
        _listScenes[1] = &engine.PersistentScene();
    } else if (kCheckDrawList) {
        CheckDrawList(engine);
    }
    UpdateGroupAlphas(_list);

    for (auto& [key, c] : _corners) c.used = false;
    std::swap(_scaledShadows, _scaledShadowsLast);
    _scaledShadows.clear();
    _clear = ToColor32(clear);
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _batchTexture = 0;
    _batchVertex = _batchIndex = 0;
    _graphicsDrawn = 0;
    _picturePending = false;
    for (const Entry& e : _list.entries) {
        float alpha = 1.0f;
        if (e.group >= 0) {
            const Group& group = _list.groups[static_cast<std::size_t>(e.group)];
            if (group.hidden) continue;
            alpha = group.alpha;
        }
        Place(e.graphic->GetObject());
        _groupAlpha = alpha;
        _shadow = e.shadow;
        _canvas = e.canvas;
        e.graphic->Draw(*this);
        ++_graphicsDrawn;
    }
    Flush();
    // Compared only when the inputs held since the last frame (or the backend keeps its frame): a
    // frame that changes does not pay for it.
    const bool compare = !force || inputs == _drawnFrom || unchanged;
    const bool same = compare && SameAsLastFrame();
    // Textures not drawn from may have gone meanwhile (a picture unused for long); the quads may not
    // change.
    if (unchanged && !SameQuadsAsLastFrame()) {
        LogError("A frame drawn from unchanged inputs came out different: a change to what is drawn "
                 "did not mark the appearance, a rectangle or the trees changed");
        std::abort();
    }
    _settled = same && inputs == _drawnFrom && !_picturePending && _frameTextures.empty();
    _drawnFrom = inputs;
    bool send = force || !same;
    if (send) {
        _backend.BeginFrame(_clear);
        for (const Batch& b : _batches)
            _backend.DrawTriangles(b.texture, _vertices.data() + b.firstVertex, b.vertexCount,
                                   _indices.data() + b.firstIndex, b.indexCount);
        // Kept for the next frame's comparison; swapping reuses both buffers, so nothing allocates.
        std::swap(_vertices, _lastVertices);
        std::swap(_indices, _lastIndices);
        std::swap(_batches, _lastBatches);
        _lastClear = _clear;
        _lastWidth = _backend.Width();
        _lastHeight = _backend.Height();
        _texturesChanged = false;
    }
    FreePictureTextures();
    FreeDeadPageTextures();
    if (!_frameTextures.empty()) _texturesChanged = true;
    for (TextureId t : _frameTextures) _backend.DestroyTexture(t);
    _frameTextures.clear();
    FreeUnusedCorners();
    return send;
}

bool SceneRenderer::SameAsLastFrame() const {
    return !_texturesChanged && SameQuadsAsLastFrame();
}

bool SceneRenderer::SameQuadsAsLastFrame() const {
    if (_clear != _lastClear || _backend.Width() != _lastWidth ||
        _backend.Height() != _lastHeight || _batches != _lastBatches || _indices != _lastIndices ||
        _vertices.size() != _lastVertices.size())
        return false;
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        const auto &a = _vertices[i], &b = _lastVertices[i];
        if (a.position.x != b.position.x || a.position.y != b.position.y || a.uv.x != b.uv.x ||
            a.uv.y != b.uv.y || a.color != b.color)
            return false;
    }
    return true;
}

void SceneRenderer::Push(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color32 color) {
    // Only neighbouring quads share a batch, since drawing order must hold: textures A, B, A make
    // three batches.
    if (texture != _batchTexture) {
        Flush();
        _batchTexture = texture;
    }
    // Indices count from the batch's first vertex, as the backend receives each batch on its own.
    int base = static_cast<int>(_vertices.size()) - _batchVertex;
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], color, uv[i]});
    // Two triangles sharing the diagonal from corner 0 to corner 2. For the second quad of a batch
    // base is 4, giving 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
}

// Ends the current batch and starts the next at the buffers' ends. Calling it twice in a row adds
// nothing the second time.
void SceneRenderer::Flush() {
    int vertices = static_cast<int>(_vertices.size()) - _batchVertex;
    int indices = static_cast<int>(_indices.size()) - _batchIndex;
    if (indices > 0) _batches.push_back({_batchTexture, _batchVertex, vertices, _batchIndex, indices});
    _batchVertex = static_cast<int>(_vertices.size());
    _batchIndex = static_cast<int>(_indices.size());
}

void SceneRenderer::FreePictureTextures() {
    PictureCache& cache = PictureCache::Of(*_engine);
    // Evicted pictures go as soon as a frame does not draw them (a past collection's background
    // once the cross-fade is over).
    if (!cache.Evicted().empty()) {
        _evictedNow.clear();
        for (const std::string& name : cache.Evicted()) {
            auto it = _pictureTextures.find(name);
            // _frame still has the number of the frame just drawn, so a picture drawn in it is
            // kept for now and looked at again after a later frame.
            if (it != _pictureTextures.end() && it->second.lastFrame != _frame) _evictedNow.push_back(name);
        }
        // Names were gathered first, so the cache's own list is not being walked while
        // TextureFreed is called.
        for (const std::string& name : _evictedNow) {
            auto it = _pictureTextures.find(name);
            _backend.DestroyTexture(it->second.picture.texture);
            _pictureTextures.erase(it);
            _texturesChanged = true;
            cache.TextureFreed(name);
        }
    }
    // Must stay between the two passes: the one above compares with the frame just drawn, the one
    // below counts from the next.
    ++_frame;
    for (auto it = _pictureTextures.begin(); it != _pictureTextures.end();) {
        // A picture drawn in the frame just finished is at a distance of 1, so it goes at the end
        // of the 600th frame in a row without it. Entries with no texture stay, as they have
        // nothing to give back.
        if (_frame - it->second.lastFrame <= kPictureIdleFrames || !it->second.picture.texture) {
            ++it;
            continue;
        }
        _backend.DestroyTexture(it->second.picture.texture);
        cache.TextureFreed(it->first);
        it = _pictureTextures.erase(it);
        _texturesChanged = true;
    }
}

DrawContext::Picture SceneRenderer::GetPicture(const std::string& name) {
    if (!_backend.DrawsPixels()) return {};
    auto it = _pictureTextures.find(name);
    if (it == _pictureTextures.end()) {
        PictureTex t;
        PictureCache& cache = PictureCache::Of(*_engine);
        const auto* pic = _waitForPictures ? cache.Get(name) : cache.Find(name);
        if (!pic && cache.StateOf(name) == PictureCache::State::Decoding) {
            _picturePending = true;
            DrawContext::Picture pending;
            pending.pending = true;
            return pending;
        }
        if (pic) {
            t.picture.texture = _backend.CreateTexture(pic->width, pic->height, pic->rgba.data());
            _texturesChanged = true;
            t.picture.width = pic->width;
            t.picture.height = pic->height;
            cache.Release(name);  // the texture holds it now
        }
        it = _pictureTextures.emplace(name, t).first;
    }
    it->second.lastFrame = _frame;
    return it->second.picture;
}

void SceneRenderer::FreeDeadPageTextures() {
    // Atlases freed to keep within the font library's budget take their pages along; the frame
    // drawn with them has been sent by now.
    FontLibrary* fonts = _engine->FindSystem<FontLibrary>();
    // An unchanged count means no page was freed, which spares the walk over the textures in most
    // frames.
    if (!fonts || fonts->FreedPageCount() == _freedPagesSeen) return;
    _freedPagesSeen = fonts->FreedPageCount();
    for (auto it = _pageTextures.begin(); it != _pageTextures.end();) {
        if (fonts->PageAlive(it->first)) {
            ++it;
            continue;
        }
        _backend.DestroyTexture(it->second.texture);
        it = _pageTextures.erase(it);
        _texturesChanged = true;
    }
}

DrawContext::TextureId SceneRenderer::GlyphPage(const GlyphAtlas::Page& page) {
    // A serial not seen before gets an empty entry here, whose texture of 0 leads to the creation
    // below.
    PageTex& t = _pageTextures[page.serial];
    if (!t.texture) {
        t.texture = _backend.CreateTexture(page.size, page.size, page.rgba.data());
        t.version = page.version;
        _texturesChanged = true;
    } else if (t.version != page.version) {
        // The update keeps the texture's id, so recorded batches stay valid but look unchanged to
        // SameAsLastFrame; the flag tells it.
        _texturesChanged = true;
        // Glyphs already batched stay where they were: pages only grow.
        _backend.UpdateTexture(t.texture, 0, 0, page.size, page.size, page.rgba.data());
        t.version = page.version;
    }
    return t.texture;
}

SceneRenderer::CornerKey SceneRenderer::KeyOf(float radiusX, float radiusY, float blur) {
    // Quarter texels: the arc lands within an eighth of a pixel of where it belongs.
    auto quarters = [](float r) { return static_cast<int>(std::lround(std::clamp(r, 0.0f, 4096.0f) * 4)); };
    // A radius of 5.3 becomes 21, that is 5.25. A blur under 0.125 rounds to 0, and CornersFor
    // then builds plain corners for it.
    return {quarters(radiusX), quarters(radiusY), quarters(blur)};
}

const DrawContext::Corners& SceneRenderer::RoundedCorners(float radiusX, float radiusY, float blur) {
    return blur > 0 ? ShadowCorners(radiusX, radiusY, blur) : CornersFor(KeyOf(radiusX, radiusY, blur));
}

float SceneRenderer::CanvasPixelsPerUnit() const {
    if (!_canvas) return 0;
    const Mat4& m = _canvas->Rect().World();
    Vec3 o = m.TransformPoint({0, 0, 0}), x = m.TransformPoint({1, 0, 0}), y = m.TransformPoint({0, 1, 0});
    Vec2 ax{(x.x - o.x) * _scale.x, (x.y - o.y) * _scale.y},
        ay{(y.x - o.x) * _scale.x, (y.y - o.y) * _scale.y};
    // The square root of the area one unit square covers, so uneven scales average out: axes 2 and
    // 8 pixels long at right angles give 4. The absolute value makes the direction of y
    // irrelevant, so it is not flipped as in Place.
    return std::sqrt(std::abs(ax.x * ay.y - ay.x * ax.y));
}

const DrawContext::Corners& SceneRenderer::ShadowCorners(float radiusX, float radiusY, float blur) {
    CornerKey key = KeyOf(radiusX, radiusY, blur);
    auto own = _corners.find(key);
    // A size that already has its own texture uses it even while moving.
    if (own != _corners.end()) return CornersFor(key);
    // The same shadow at its canvas' scale: k times the size asked for. Drawn larger than its texture
    // by at most a quarter, so that it stays smooth; a renderer's first frame (a screenshot) and a
    // size held still since the last frame get their own texture.
    float ppu = PixelsPerUnit(), canvas = CanvasPixelsPerUnit();
    // With the canvas at 2 pixels per unit and the graphic shrunk to 1, k is 2: radius 6 and blur
    // 4 are drawn from the texture for 12 and 8. Without a scale or a canvas k is 0, which selects
    // an own texture below.
    float k = ppu > 0 ? canvas / ppu : 0;
    bool held =
        std::find(_scaledShadowsLast.begin(), _scaledShadowsLast.end(), key) != _scaledShadowsLast.end();
    // At the limit of 0.8 the texture is enlarged 1 / 0.8 = 1.25 times. Held means the same
    // rounded key, so movement too small to change a quarter texel counts as holding still.
    if (_frame == 0 || held || k < 0.8f) return CornersFor(key);
    CornerKey scaled = KeyOf(radiusX * k, radiusY * k, blur * k);
    // A texture's scale is read off its radii (see NineSlice): a square shadow keeps its own sizes.
    bool round =
        std::get<0>(key) > 0 && std::get<1>(key) > 0 && std::get<0>(scaled) > 0 && std::get<1>(scaled) > 0;
    if (scaled == key || !round) return CornersFor(key);
    // Recorded only on this path, so the same key in the next frame is found as held and gets its
    // own texture.
    _scaledShadows.push_back(key);
    return CornersFor(scaled);
}

void SceneRenderer::FreeUnusedCorners() {
    // Corners no bar asked for this frame belong to bars that are gone, hidden or resized: free them.
    // A few shadows stay spare, the most recently drawn.
    auto spare = [](const auto& entry) { return !entry.second.used && std::get<2>(entry.first) > 0; };
    auto free = [&](auto it) {
        _backend.DestroyTexture(it->second.corners.texture);
        _texturesChanged = true;
        return _corners.erase(it);
    };
    int spares = 0;
    for (auto it = _corners.begin(); it != _corners.end();) {
        if (it->second.used) {
            ++it;
        } else if (spare(*it)) {
            ++spares;
            ++it;
        } else {
            it = free(it);
        }
    }
    // With five spares, two passes free the two least recently used. More than kSpareShadows
    // spares are left on entry to each pass, so the search finds one and oldest is never the end.
    for (; spares > kSpareShadows; --spares) {
        auto oldest = _corners.end();
        for (auto it = _corners.begin(); it != _corners.end(); ++it)
            if (spare(*it) && (oldest == _corners.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        free(oldest);
    }
}

// Returns a reference into the map, which stays valid while other keys are added, until
// FreeUnusedCorners erases the entry after the frame.
const DrawContext::Corners& SceneRenderer::CornersFor(CornerKey key) {
    CornerTex& slot = _corners[key];
    slot.used = true;
    slot.lastUsed = _frame;
    // The width marks a built slot, not the texture, which may be 0 from a backend that made none;
    // testing that would build again at each call.
    if (slot.corners.width == 0) {
        // Built from the rounded key, not from the size asked for, so the texture does not depend
        // on which request came first.
        float rx = std::get<0>(key) / 4.0f, ry = std::get<1>(key) / 4.0f, b = std::get<2>(key) / 4.0f;
        auto built = b > 0 ? SoftShadowCorners::Build(rx, ry, b, _backend.DrawsPixels())
                           : gf::RoundedCorners::Build(rx, ry, _backend.DrawsPixels());
        Corners& c = slot.corners;
        c.width = built.width;
        c.height = built.height;
        c.sliceX = built.sliceX;
        c.sliceY = built.sliceY;
        c.radiusX = rx;
        c.radiusY = ry;
        c.fringe = built.fringe;
        _texturesChanged = true;
        c.texture = _backend.CreateTexture(built.width, built.height,
                                           built.rgba.empty() ? nullptr : built.rgba.data());
    }
    return slot.corners;
}

// Draws a turned rectangle as an upright quad over a mask already rasterised in output pixels, one
// texel to a pixel. It relies on the axes Place set for the current graphic.
void SceneRenderer::TurnedRoundedRectangle(gf::Rect r, float radius, Color32 color) {
    auto mask = RoundedRectMask::Build(_origin, _axisX, _axisY, r.x, r.y, r.width, r.height, radius,
                                       _backend.Width(), _backend.Height());
    // Empty when the rectangle or its axes have no area, or when it lies off the output.
    if (mask.width <= 0) return;
    TextureId texture = _backend.CreateTexture(mask.width, mask.height, mask.rgba.data());
    if (!texture) return;
    _texturesChanged = true;
    // Held until the frame has been sent, since the batch pushed below names it.
    _frameTextures.push_back(texture);
    float x0 = static_cast<float>(mask.x), y0 = static_cast<float>(mask.y);
    float x1 = x0 + mask.width, y1 = y0 + mask.height;
    // From the lower left through the upper left; y grows downwards here, so y0 is the top edge
    // and takes v = 0, the mask's first row.
    const Vec2 corners[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Push(texture, corners, uv, color);
}

}  // namespace gf
