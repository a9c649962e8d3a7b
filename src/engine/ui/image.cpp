/*
 * Draws a rounded rectangle, a solid rectangle or a sprite, and tells the picture cache which
 * sprite is in use. Draw makes one DrawPass call for the graphic, preceded by another when there
 * is a shadow. DrawPass takes the first case that applies: rounded material, picture still
 * pending, no texture, sliced, cover, then the whole sprite, with its aspect kept if asked.
 */
#include "engine/ui/image.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/decode/picture_cache.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/shadow.h"

namespace gf {

namespace {
constexpr std::string_view kRoundedShader = Material::kRoundedRectShader;
constexpr std::string_view kRoundedVector = Material::kWidthHeightRadius;

Color32 Modulate(Color c, float alpha) {
    c.a *= alpha;
    return ToColor32(c);
}
}  // namespace

// The early return on an unchanged name and the matching call in OnDestroy keep AddUser and
// RemoveUser paired. An empty name means no sprite and is not registered.
void Image::SetSprite(std::string sprite) {
    if (sprite == _sprite) return;
    auto* pictures = GetEngine().FindSystem<PictureCache>();
    if (pictures && !_sprite.empty()) pictures->RemoveUser(_sprite);
    _sprite = std::move(sprite);
    if (pictures && !_sprite.empty()) pictures->AddUser(_sprite);
    MarkAppearanceChanged();
}

void Image::OnDestroy() {
    if (_sprite.empty()) return;
    if (auto* pictures = GetEngine().FindSystem<PictureCache>()) pictures->RemoveUser(_sprite);
}

void Image::Draw(DrawContext& context) {
    Color color = GetColor();
    // The shadow goes first so that the graphic covers it. Its alpha is a product: effect 0.5,
    // graphic 0.5 and group 0.5 give 0.125.
    if (const Shadow* shadow = context.GetShadow()) {
        Color sc = shadow->EffectColor();
        if (shadow->UseGraphicAlpha()) sc.a *= color.a;
        DrawPass(context, shadow->EffectDistance(), Modulate(sc, context.GroupAlpha()), shadow->BlurRadius());
    }
    DrawPass(context, {0, 0}, Modulate(color, context.GroupAlpha()));
}

void Image::DrawPass(DrawContext& context, Vec2 offset, Color32 color, float blur) {
    if (color.a == 0) return;
    gf::Rect r = GetObject().Rect().GetRect();
    r.x += offset.x;
    r.y += offset.y;
    if (r.width <= 0 || r.height <= 0) return;
    // Width and height come from the rectangle; only the radius (z) is read from the material, 0
    // if the vector was not set. The sprite plays no part here.
    if (_material && _material->Shader() == kRoundedShader) {
        float radius = _material->HasVector(kRoundedVector) ? _material->GetVector(kRoundedVector).z : 0;
        if (blur > 0)
            context.SoftRoundedRectangle(r, radius, blur, color);
        else
            context.RoundedRectangle(r, radius, color);
        return;
    }

    DrawContext::Picture picture = _sprite.empty() ? DrawContext::Picture{} : context.GetPicture(_sprite);
    if (picture.pending) return;  // drawn once decoded; a plain rectangle would flash in its place
    int pw = picture.width, ph = picture.height;
    DrawContext::TextureId tex = picture.texture;
    if (!tex) {
        context.Rectangle(0, r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color);
        return;
    }
    if (_type == Type::Sliced && pw > 0 && ph > 0) {
        Vec4 b = _border;  // left, bottom, right, top in sprite pixels
        float ppu = _pixelsPerUnit > 0 ? _pixelsPerUnit : 1;
        float l = b.x / ppu, bo = b.y / ppu, ri = b.z / ppu, t = b.w / ppu;
        // Borders too wide for the rectangle shrink in proportion: 20 and 40 in a width of 30 give
        // k = 0.5, so 10 and 20 with no middle column.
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
        // Cuts use the unscaled borders, so a shrunken corner still shows its whole piece of the
        // sprite. Borders of 20 on a 100 pixel wide sprite cut at 0.2 and 0.8.
        const float us[4] = {0, b.x / pw, 1 - b.z / pw, 1};
        const float vs[4] = {1, 1 - b.y / ph, b.w / ph, 0};  // texture v runs downwards
        // Row 0 is the bottom one. Cells without area, such as those of a zero border, are
        // skipped.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    context.Rectangle(tex, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1],
                                      vs[j], color);
        return;
    }
    if (_coverAspect && pw > 0 && ph > 0) {
        float spriteAspect = static_cast<float>(pw) / static_cast<float>(ph);
        float rectAspect = r.width / r.height;
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        // A sprite of aspect 2 in a square keeps half its width, u from 0.25 to 0.75.
        if (spriteAspect > rectAspect) {
            float keep = rectAspect / spriteAspect;
            u0 = (1 - keep) / 2;
            u1 = 1 - u0;
        } else {
            float keep = spriteAspect / rectAspect;
            v0 = (1 - keep) / 2;
            v1 = 1 - v0;
        }
        context.Rectangle(tex, r.x, r.y, r.x + r.width, r.y + r.height, u0, v0, u1, v1, color);
        return;
    }
    if (_preserveAspect && pw > 0 && ph > 0) {
        Vec2 pivot = GetObject().Rect().Pivot();
        float spriteAspect = static_cast<float>(pw) / ph;
        // The pivot shares out the spare space: aspect 2 in a 100 by 100 rectangle becomes 50
        // high, and a pivot y of 0.5 raises it by 25.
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
    context.Rectangle(tex, r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color);
}

}  // namespace gf
