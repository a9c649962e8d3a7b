/*
 * Textures are kept in a map from id to SDL texture. A draw call looks its texture up there, turns
 * the indexed vertices into a flat list and sends that with SDL_RenderGeometry. The first draw
 * finds out whether the renderer is SDL's software one, and the answer is kept for later draws. On
 * the software renderer a pair of triangles forming an upright, one-coloured rectangle becomes a
 * rectangle copy or fill, and other triangles are cut up when large. Triangles gathered before
 * such a rectangle are sent ahead of it, so the painting order stays that of the indices.
 */
#include "engine/render/sdl_render_target.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/decode/png_file.h"
#include "engine/log/log.h"

namespace gf {

// The renderer must still be alive here: SDL frees a renderer's textures along with it, and
// destroying them afterwards would touch freed memory.
SdlRenderTarget::~SdlRenderTarget() {
    for (auto& [id, tex] : _textures) SDL_DestroyTexture(tex);
}

RenderBackend::TextureId SdlRenderTarget::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    SDL_Texture* tex =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        LogError(std::string("Texture could not be created: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Rows are tightly packed, four bytes a pixel. With null pixels the content stays undefined
    // until UpdateTexture fills it.
    if (rgba) SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    // Counting up before use makes 1 the first id, so 0 can mean failure here and "no texture" in
    // DrawTriangles.
    _textures[++_next] = tex;
    return _next;
}

void SdlRenderTarget::UpdateTexture(RenderBackend::TextureId id, int x, int y, int width, int height,
                                    const std::uint8_t* rgba) {
    auto it = _textures.find(id);
    if (it == _textures.end() || !rgba) return;
    SDL_Rect r{x, y, width, height};
    // `rgba` holds just the rectangle, not the whole texture, so the row length comes from the
    // rectangle's width.
    SDL_UpdateTexture(it->second, &r, rgba, width * 4);
}

void SdlRenderTarget::DestroyTexture(RenderBackend::TextureId id) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    SDL_DestroyTexture(it->second);
    _textures.erase(it);
}

void SdlRenderTarget::BeginFrame(Color32 clear) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    // Blending stays on for the rest of the frame: the plain fills in CopyQuad need it to mix
    // translucent colours with what lies beneath.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

namespace {

SDL_Vertex ToSdl(const RenderBackend::Vertex& v) {
    return {{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
}

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    // The sum is made in int, so 255 + 255 does not wrap, and the added 1 rounds halves up: 10 and
    // 13 give 12.
    auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b),
             avg(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

// Squared lengths are compared, so one square root is enough.
float LongestEdge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    auto len = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
        return dx * dx + dy * dy;
    };
    return std::sqrt(std::max({len(a, b), len(b, c), len(c, a)}));
}

// SDL's software triangle filler loses precision on big triangles, so they are cut into smaller ones.
void AddTriangle(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                 bool split, int depth = 0) {
    // Cutting at the midpoints gives four triangles with edges half as long. A longest edge of
    // 1000 pixels goes to 500, 250 and then 125, so three rounds leave 64 pieces. The depth limit
    // caps one triangle at 4096 pieces however large it is.
    if (split && depth < 6 && LongestEdge(a, b, c) > 160) {
        SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
        AddTriangle(out, a, ab, ca, split, depth + 1);
        AddTriangle(out, ab, b, bc, split, depth + 1);
        AddTriangle(out, ca, bc, c, split, depth + 1);
        AddTriangle(out, ab, bc, ca, split, depth + 1);
        return;
    }
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

}  // namespace

// Draws two triangles as one rectangle if they form one. False means nothing was drawn or flushed,
// so the caller can still send them as triangles; true means the six indices are dealt with, even
// if nothing was visible.
bool SdlRenderTarget::CopyQuad(SDL_Texture* tex, int texW, int texH, const RenderBackend::Vertex* vertices,
                               int vertexCount, const int* q, const std::function<void()>& flush) {
    int b = q[0];
    // Only the pattern b, b+1, b+2, b, b+2, b+3 is accepted, such as 4, 5, 6, 4, 6, 7. The range
    // check belongs here because the corners are read right after.
    if (!(q[1] == b + 1 && q[2] == b + 2 && q[3] == b && q[4] == b + 2 && q[5] == b + 3 && b >= 0 &&
          b + 3 < vertexCount))
        return false;
    const auto* v = vertices + b;
    // Corners come bottom-left, top-left, top-right, bottom-right in output pixels (y down).
    bool upright = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                   v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y &&
                   v[0].uv.x == v[1].uv.x && v[1].uv.y == v[2].uv.y && v[2].uv.x == v[3].uv.x &&
                   v[3].uv.y == v[0].uv.y && v[0].position.x < v[2].position.x &&
                   v[1].position.y < v[0].position.y && v[0].uv.x < v[2].uv.x && v[1].uv.y < v[0].uv.y;
    // A rectangle copy takes a single tint, so corners of different colours have to stay
    // triangles.
    bool uniform = v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
    if (!upright || !uniform) return false;
    // Only now is the pair sure to be drawn here. The triangles gathered so far come earlier in
    // the indices and must be painted first.
    flush();
    float x0 = v[0].position.x, x1 = v[2].position.x, y0 = v[1].position.y, y1 = v[0].position.y;
    const Color32 c = v[0].color;
    if (!tex) {
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(_renderer, &dst);
        return true;
    }
    float u0 = v[0].uv.x * texW, u1 = v[2].uv.x * texW, t0 = v[1].uv.y * texH, t1 = v[0].uv.y * texH;
    float sx = (x1 - x0) / (u1 - u0), sy = (y1 - y0) / (t1 - t0);
    // Whole texels, with the destination grown to match (texels outside a glyph are transparent).
    float fu0 = std::floor(u0 + 1e-3f), fu1 = std::ceil(u1 - 1e-3f), ft0 = std::floor(t0 + 1e-3f),
          ft1 = std::ceil(t1 - 1e-3f);
    // For example, texels 2.5 to 6.5 over pixels 10 to 18 have a scale of 2: the source grows to
    // texels 2 to 7 and the destination to pixels 9 to 19, so the picture itself does not move.
    // The 1e-3 above absorbs float error, so an edge at 7.0004 ends at texel 7 instead of taking
    // in an eighth.
    float dx0 = x0 - (u0 - fu0) * sx, dx1 = x1 + (fu1 - u1) * sx, dy0 = y0 - (t0 - ft0) * sy,
          dy1 = y1 + (ft1 - t1) * sy;
    SDL_Rect src{static_cast<int>(fu0), static_cast<int>(ft0), static_cast<int>(fu1 - fu0),
                 static_cast<int>(ft1 - ft0)};
    // Whole pixels too: the software copy truncates, which would shift and shrink the picture.
    SDL_Rect dst{static_cast<int>(std::lround(dx0)), static_cast<int>(std::lround(dy0)), 0, 0};
    // The size comes from the rounded edges, not from a rounded width, so rectangles with a common
    // edge meet without gap or overlap. Edges at 9.6 and 12.4 become 10 and 12, a width of 2,
    // where rounding 2.8 would give 3.
    dst.w = static_cast<int>(std::lround(dx1)) - dst.x;
    dst.h = static_cast<int>(std::lround(dy1)) - dst.y;
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopy(_renderer, tex, &src, &dst);
    // The tint is state of the texture and outlasts the copy, so it is set back to neutral for the
    // next use.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlRenderTarget::DrawTriangles(RenderBackend::TextureId id, const RenderBackend::Vertex* vertices,
                                    int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0;
    // Id 0 draws in the plain vertex colours, while an id that is not in the map draws nothing.
    if (id) {
        auto it = _textures.find(id);
        if (it == _textures.end()) return;
        tex = it->second;
        SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    }
    // Asked once per target. If SDL cannot tell, the renderer counts as not software and triangles
    // go out whole.
    if (_software < 0) {
        SDL_RendererInfo info{};
        _software =
            SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? 1 : 0;
    }
    // Kept between calls so its memory is reused, which is why it is emptied before each use.
    static thread_local std::vector<SDL_Vertex> buffer;
    buffer.clear();
    std::function<void()> flush = [&] {
        if (!buffer.empty())
            SDL_RenderGeometry(_renderer, tex, buffer.data(), static_cast<int>(buffer.size()), nullptr, 0);
        buffer.clear();
    };
    // One or two indices left over at the end are ignored.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        // SDL's software triangles snap texture coordinates and drop the last texel, so upright quads
        // of one colour are copied as rectangles there, with the source rounded out to whole texels.
        if (_software == 1 && i + 5 < indexCount &&
            CopyQuad(tex, texW, texH, vertices, vertexCount, indices + i, flush)) {
            // The rectangle used six indices: three are skipped here and three by the loop.
            i += 3;
            continue;
        }
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index out of range is dropped alone; the others are still drawn.
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        AddTriangle(buffer, ToSdl(vertices[a]), ToSdl(vertices[b]), ToSdl(vertices[c]), _software == 1);
    }
    flush();
}

bool SdlRenderTarget::SavePng(const std::filesystem::path& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::string error;
    // With a null rectangle SDL reads the whole viewport, so width and height must match it for
    // the pixels to fit the buffer.
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    if (!ok) error = SDL_GetError();
    if (ok) ok = WritePng(path, width, height, rgba.data(), width * 4, false, error);
    if (!ok) LogError("Frame could not be saved to " + path.string() + ": " + error);
    return ok;
}

}  // namespace gf
