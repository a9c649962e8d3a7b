#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/picture_cache.h"
#include "engine/text/font_face.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

namespace gf {

namespace {
constexpr const char* kRoundedShader = Material::kRoundedRectShader;
constexpr const char* kRoundedVector = Material::kWidthHeightRadius;

Color32 Modulate(Color c, float alpha) {
    c.a *= alpha;
    return ToColor32(c);
}
}  // namespace

float SceneRenderer::Placement::PixelsPerUnit() const {
    return std::sqrt(std::abs(axisX.x * axisY.y - axisY.x * axisX.y));
}

SceneRenderer::SceneRenderer(RenderBackend& backend) : _backend(backend) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, t] : _pictureTextures) _backend.DestroyTexture(t.texture);
    for (auto& [page, t] : _pageTextures) _backend.DestroyTexture(t.texture);
    for (auto& [key, m] : _masks) _backend.DestroyTexture(m.texture);
}

void SceneRenderer::Collect(Object& object, int order, float alpha, std::vector<Entry>& out, int& sequence) {
    if (!object.ActiveSelf()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->Enabled()) return;
        order = canvas->EffectiveSortingOrder();
    }
    // Group alpha multiplies down the tree as it is walked, rather than per graphic up the tree.
    for (auto& c : object.Components())
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->Enabled())
            alpha *= group->Alpha();
    if (alpha <= 0) return;  // nothing below can show
    for (auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled())
            out.push_back({order, sequence++, alpha, g});
    for (auto& child : object.Children()) Collect(*child, order, alpha, out, sequence);
}

SceneRenderer::Placement SceneRenderer::PlacementOf(Object& object) const {
    Mat4 m = object.Rect().LocalToWorld();
    auto out = [&](Vec3 w) { return Vec2{w.x * _scale.x, _outputHeight - w.y * _scale.y}; };
    Vec2 o = out(m.TransformPoint({0, 0, 0}));
    return {o, out(m.TransformPoint({1, 0, 0})) - o, out(m.TransformPoint({0, 1, 0})) - o};
}

void SceneRenderer::Draw(Engine& engine, Color clear) {
    _engine = &engine;
    if (_pictureEngine != &engine) {
        _pictureEngine = &engine;
        for (auto& [name, t] : _pictureTextures) _backend.DestroyTexture(t.texture);
        _pictureTextures.clear();
    }
    Vec2 screen = Screen::Of(engine).Size();
    _scale = {screen.x > 0 ? _backend.Width() / screen.x : 1,
              screen.y > 0 ? _backend.Height() / screen.y : 1};
    _outputHeight = static_cast<float>(_backend.Height());

    _entries.clear();
    int sequence = 0;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (auto& top : scene->Root().Children()) Collect(*top, 0, 1.0f, _entries, sequence);
    // The sequence number keeps hierarchy order within a sorting order, without the scratch
    // buffer std::stable_sort would allocate each frame.
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    for (auto& [key, m] : _masks) m.used = false;
    _backend.BeginFrame(ToColor32(clear));
    _graphicsDrawn = 0;
    for (const Entry& e : _entries) {
        float alpha = e.alpha;
        if (auto* image = dynamic_cast<Image*>(e.graphic)) {
            DrawImage(*image, alpha);
            ++_graphicsDrawn;
        } else if (auto* text = dynamic_cast<Text*>(e.graphic)) {
            DrawText(*text, alpha);
            ++_graphicsDrawn;
        }
    }
    Flush();
    // Masks of bars that were not drawn this frame are gone or hidden: free them.
    for (auto it = _masks.begin(); it != _masks.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        _backend.DestroyTexture(it->second.texture);
        it = _masks.erase(it);
    }
}

void SceneRenderer::DrawImage(Image& image, float groupAlpha) {
    Placement p = PlacementOf(image.GetObject());
    Color color = image.GetColor();
    if (auto* shadow = image.GetObject().GetComponent<Shadow>(); shadow && shadow->Enabled()) {
        Color sc = shadow->EffectColor();
        if (shadow->UseGraphicAlpha()) sc.a *= color.a;
        DrawImagePass(image, p, shadow->EffectDistance(), Modulate(sc, groupAlpha), 1);
    }
    DrawImagePass(image, p, {0, 0}, Modulate(color, groupAlpha), 0);
}

void SceneRenderer::DrawImagePass(Image& image, const Placement& p, Vec2 offset, Color32 color, int variant) {
    if (color.a == 0) return;
    gf::Rect r = image.GetObject().Rect().GetRect();
    r.x += offset.x;
    r.y += offset.y;
    if (r.width <= 0 || r.height <= 0) return;
    const Material* material = image.MaterialOrNull();
    if (material && material->Shader() == kRoundedShader) {
        float radius = material->HasVector(kRoundedVector) ? material->GetVector(kRoundedVector).z : 0;
        MaskKey key{p.origin.x, p.origin.y, p.axisX.x, p.axisX.y, p.axisY.x, p.axisY.y,
                    r.x,        r.y,        r.width,   r.height,  radius};
        MaskEntry& mask = _masks[{&image, variant}];
        float ratio = 1;
        // A bar that only moves or scales reuses its mask, drawn moved and scaled; once it holds
        // still for a frame away from the built placement, it is rebuilt sharp.
        bool reuse =
            mask.texture &&
            (mask.key == key || (!mask.clipped && key != mask.lastKey && ScaledCopyOf(mask.key, key, ratio)));
        if (!reuse) {
            if (mask.texture) _backend.DestroyTexture(mask.texture);
            auto built = RoundedRectMask::Build(p.origin, p.axisX, p.axisY, r.x, r.y, r.width, r.height,
                                                radius, _backend.Width(), _backend.Height());
            mask.key = key;
            mask.x = built.x;
            mask.y = built.y;
            mask.width = built.width;
            mask.height = built.height;
            Vec2 c[4] = {p.At(Vec2{r.x, r.y}), p.At(Vec2{r.x + r.width, r.y}),
                         p.At(Vec2{r.x, r.y + r.height}), p.At(Vec2{r.x + r.width, r.y + r.height})};
            mask.clipped = false;
            for (Vec2 q : c)
                if (q.x < 1 || q.y < 1 || q.x > _backend.Width() - 1 || q.y > _backend.Height() - 1)
                    mask.clipped = true;
            mask.texture =
                built.width > 0 ? _backend.CreateTexture(built.width, built.height, built.rgba.data()) : 0;
            ratio = 1;
        }
        mask.lastKey = key;
        mask.used = true;
        if (!mask.texture) return;
        // The mask is in output pixels of its build: out = origin + ratio * (built - builtOrigin).
        Vec2 builtOrigin{mask.key[0], mask.key[1]};
        auto place = [&](float x, float y) { return p.origin + (Vec2{x, y} - builtOrigin) * ratio; };
        float x0 = static_cast<float>(mask.x), y0 = static_cast<float>(mask.y);
        float x1 = x0 + mask.width, y1 = y0 + mask.height;
        const Vec2 corners[4] = {place(x0, y1), place(x0, y0), place(x1, y0), place(x1, y1)};
        const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        Push(mask.texture, corners, uv, color);
        return;
    }

    int pw = 0, ph = 0;
    RenderBackend::TextureId tex = image.Sprite().empty() ? 0 : PictureTexture(image.Sprite(), pw, ph);
    if (!tex) {
        Quad(0, p, r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color);
        return;
    }
    if (image.GetType() == Image::Type::Sliced) {
        Vec4 b = image.SliceBorder();  // left, bottom, right, top in sprite pixels
        float ppu = image.PixelsPerUnit() > 0 ? image.PixelsPerUnit() : 1;
        float l = b.x / ppu, bo = b.y / ppu, ri = b.z / ppu, t = b.w / ppu;
        if (l + ri > r.width && l + ri > 0) {
            float k = r.width / (l + ri);
            l *= k, ri *= k;
        }
        if (bo + t > r.height && bo + t > 0) {
            float k = r.height / (bo + t);
            bo *= k, t *= k;
        }
        const float xs[4] = {r.x, r.x + l, r.x + r.width - ri, r.x + r.width};
        const float ys[4] = {r.y, r.y + bo, r.y + r.height - t, r.y + r.height};
        const float us[4] = {0, b.x / pw, 1 - b.z / pw, 1};
        const float vs[4] = {1, 1 - b.y / ph, b.w / ph, 0};  // texture v runs downwards
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    Quad(tex, p, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j],
                         color);
        return;
    }
    if (image.PreserveAspect() && pw > 0 && ph > 0) {
        Vec2 pivot = image.GetObject().Rect().Pivot();
        float spriteAspect = static_cast<float>(pw) / ph;
        if (spriteAspect > r.width / r.height) {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    Quad(tex, p, r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color);
}

void SceneRenderer::DrawText(Text& text, float groupAlpha) {
    if (text.GetText().empty()) return;
    Placement p = PlacementOf(text.GetObject());
    if (auto* shadow = text.GetObject().GetComponent<Shadow>(); shadow && shadow->Enabled()) {
        Color sc = shadow->EffectColor();
        float a = groupAlpha * (shadow->UseGraphicAlpha() ? text.Alpha() : 1);
        DrawTextPass(text, p, shadow->EffectDistance(), &sc, a);
    }
    DrawTextPass(text, p, {0, 0}, nullptr, groupAlpha);
}

void SceneRenderer::DrawTextPass(Text& text, const Placement& p, Vec2 offset, const Color* tint,
                                 float alpha) {
    const TextLayout& layout = text.Layout();
    const auto& chars = layout.Characters();
    const auto& glyphs = layout.Glyphs();
    float ppu = p.PixelsPerUnit();
    FontLibrary& fonts = FontLibrary::Of(*_engine);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const CharacterInfo& info = chars[i];
        const LaidOutGlyph& g = glyphs[i];
        if (!info.isVisible || !g.face) continue;
        float px = info.pointSize * ppu;
        if (px < 0.5f) continue;
        Color32 c = text.DrawColor(static_cast<int>(i));
        if (tint) {
            Color t = *tint;
            t.a *= c.a / 255.0f;
            c = ToColor32(t);
        }
        c.a = ToByte(c.a / 255.0f * alpha);
        if (c.a == 0) continue;
        GlyphAtlas& atlas = fonts.Atlas(*g.face, GlyphAtlas::BucketFor(px));
        const GlyphAtlas::Entry& e = atlas.Get(g.metrics.glyphIndex);
        if (e.page < 0) continue;
        const GlyphAtlas::Page& atlasPage = *atlas.Pages()[e.page];
        RenderBackend::TextureId tex = PageTexture(atlasPage);
        const float page = static_cast<float>(atlasPage.size);
        // The quad is the glyph's outline box; map the same box in the atlas' pixel grid.
        float k = atlas.PixelSize() / g.face->UnitsPerEm();
        const GlyphMetrics& m = g.metrics;
        float bx0 = m.bearingX * k, bx1 = (m.bearingX + m.width) * k;
        float by1 = m.bearingY * k, by0 = (m.bearingY - m.height) * k;
        float u0 = (e.x + bx0 - e.left) / page, u1 = (e.x + bx1 - e.left) / page;
        float v0 = (e.y + e.top - by1) / page, v1 = (e.y + e.top - by0) / page;
        Vec2 o{offset.x, offset.y};
        const Vec2 corners[4] = {p.At(info.bottomLeft.xy() + o), p.At(info.topLeft.xy() + o),
                                 p.At(info.topRight.xy() + o), p.At(info.bottomRight.xy() + o)};
        const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        Push(tex, corners, uv, c);
    }
}

void SceneRenderer::Quad(RenderBackend::TextureId texture, const Placement& p, float x0, float y0, float x1,
                         float y1, float u0, float v0, float u1, float v1, Color32 color) {
    const Vec2 corners[4] = {p.At(Vec2{x0, y0}), p.At(Vec2{x0, y1}), p.At(Vec2{x1, y1}), p.At(Vec2{x1, y0})};
    const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    Push(texture, corners, uv, color);
}

bool SceneRenderer::ScaledCopyOf(const MaskKey& built, const MaskKey& now, float& ratio) {
    for (int i = 6; i < 11; ++i)
        if (built[i] != now[i]) return false;  // another rectangle or radius
    Vec2 ax0{built[2], built[3]}, ay0{built[4], built[5]}, ax1{now[2], now[3]}, ay1{now[4], now[5]};
    float l0 = ax0.Length();
    if (l0 <= 0) return false;
    float k = ax1.Length() / l0;
    // Far from the built size the edge would soften or harden visibly: build anew.
    if (k < 0.8f || k > 1.25f) return false;
    auto near = [](Vec2 a, Vec2 b, float tolerance) { return (a - b).Length() <= tolerance; };
    float tolerance = 1e-3f * std::max(1.0f, ax1.Length());
    if (!near(ax1, ax0 * k, tolerance) || !near(ay1, ay0 * k, tolerance))
        return false;  // turned or stretched
    ratio = k;
    return true;
}

void SceneRenderer::Push(RenderBackend::TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
                         Color32 color) {
    if (texture != _batchTexture) {
        Flush();
        _batchTexture = texture;
    }
    int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
}

void SceneRenderer::Flush() {
    if (!_indices.empty())
        _backend.DrawTriangles(_batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                               _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

RenderBackend::TextureId SceneRenderer::PictureTexture(const std::string& name, int& width, int& height) {
    auto it = _pictureTextures.find(name);
    if (it == _pictureTextures.end()) {
        PictureTex t;
        if (const auto* pic = PictureCache::Of(*_engine).Get(name)) {
            t.texture = _backend.CreateTexture(pic->width, pic->height, pic->rgba.data());
            t.width = pic->width;
            t.height = pic->height;
        }
        it = _pictureTextures.emplace(name, t).first;
    }
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

RenderBackend::TextureId SceneRenderer::PageTexture(const GlyphAtlas::Page& page) {
    PageTex& t = _pageTextures[&page];
    if (!t.texture) {
        t.texture = _backend.CreateTexture(page.size, page.size, page.rgba.data());
        t.version = page.version;
    } else if (t.version != page.version) {
        // Glyphs already batched stay where they were: pages only grow.
        _backend.UpdateTexture(t.texture, 0, 0, page.size, page.size, page.rgba.data());
        t.version = page.version;
    }
    return t.texture;
}

}  // namespace gf
