#include "engine/backend/sdl/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace eng::sdl {
namespace {

Uint8 channel(float c) { return Uint8(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdl(const eng::Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_Rect pixelRect(const eng::Rect& r) {
    int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    return {x0, y0, int(std::lround(r.x + r.w)) - x0, int(std::lround(r.y + r.h)) - y0};
}

// Rect and Dot are coloured polygons, so they rotate like sprites: `corners` unit offsets
// (half extents) turned counter-clockwise in the world, then flipped to screen y-down.
void fillPolygon(SDL_Renderer* r, SDL_FPoint centre, float halfW, float halfH, float rotationDeg,
                 SDL_Color color, const SDL_FPoint* corners, int count) {
    float rad = rotationDeg * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    std::array<SDL_Vertex, 33> v{};
    count = std::min(count, int(v.size()) - 1);
    v[0] = {centre, color, {0, 0}};
    for (int i = 0; i < count; ++i) {
        float wx = corners[i].x * halfW, wy = corners[i].y * halfH;
        v[i + 1] = {{centre.x + wx * c - wy * s, centre.y - (wx * s + wy * c)}, color, {0, 0}};
    }
    std::array<int, 96> idx{};
    for (int i = 0; i < count; ++i) {
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        idx[i * 3 + 2] = (i + 1) % count + 1;
    }
    SDL_RenderGeometry(r, nullptr, v.data(), count + 1, idx.data(), count * 3);
}

const std::array<SDL_FPoint, 4> kSquare{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

const std::array<SDL_FPoint, 32> kCircle = [] {
    std::array<SDL_FPoint, 32> p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        float a = 2 * std::numbers::pi_v<float> * float(i) / float(p.size());
        p[i] = {std::cos(a), std::sin(a)};
    }
    return p;
}();

SDL_FPoint screenCentre(const eng::DrawItem& item, const eng::Camera& camera) {
    eng::Vec2 s = camera.worldToScreen({item.center.x, item.center.y, 0});
    return {s.x, s.y};
}

// Whether any part of a sprite can show in the view (a rotated box fits in the circle
// around it). Art that cannot show is never rasterised or drawn.
bool visible(const eng::DrawItem& item, const eng::Camera& camera, const SDL_Rect& view) {
    float ppu = camera.pixelsPerUnit();
    float r = 0.5f * std::hypot(item.size.x, item.size.y) * ppu;
    SDL_FPoint c = screenCentre(item, camera);
    return c.x + r >= view.x && c.x - r <= view.x + view.w && c.y + r >= view.y && c.y - r <= view.y + view.h;
}

// SDL's renderers turn coordinates into ints and rotate by angle; an item whose numbers
// ran away (a tween gone wild, content with 1e30 in it) is skipped rather than handed on.
bool drawable(const eng::DrawItem& item, const eng::Camera& camera) {
    constexpr float kLargestPx = 65536;
    float ppu = camera.pixelsPerUnit();
    SDL_FPoint c = screenCentre(item, camera);
    for (float v : {c.x, c.y, item.size.x * ppu, item.size.y * ppu})
        if (!(std::fabs(v) <= kLargestPx)) return false;
    return std::isfinite(item.rotation) && std::isfinite(item.scrollX) && std::isfinite(item.clip.x) &&
           std::isfinite(item.clip.y) && std::isfinite(item.clip.w) && std::isfinite(item.clip.h);
}

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log, std::filesystem::path fontFile)
    : renderer_(renderer), art_(renderer, std::move(artDir), log), text_(renderer, std::move(fontFile), log) {}

void Canvas::clearCaches() {
    art_.clear();
    text_.clear();
}

void Canvas::draw(const eng::DrawList& list, const eng::Camera& camera) {
    art_.nextFrame();
    // After the window changes size SDL can keep the old viewport for a frame; the whole
    // output is ours.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    SDL_Rect view = pixelRect(camera.viewport());
    SDL_RenderSetClipRect(renderer_, &view);
    SDL_Color bg = toSdl(list.background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &view);

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const eng::DrawItem& item : list.items) {
        if (!(item.color.a > 0) || !drawable(item, camera)) continue;
        switch (item.kind) {
            case eng::DrawItem::Kind::Sprite:
                if (visible(item, camera, view)) drawSprite(item, camera);
                break;
            case eng::DrawItem::Kind::Rect:
            case eng::DrawItem::Kind::Dot: drawShape(item, camera); break;
            case eng::DrawItem::Kind::Text: drawText(item, camera); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Canvas::drawSprite(const eng::DrawItem& item, const eng::Camera& camera) {
    float ppu = camera.pixelsPerUnit();
    float w = item.size.x * ppu, h = item.size.y * ppu;
    // Out-of-range clips from content are cut to the art, or the part would be stretched.
    eng::Rect clip;
    clip.x = std::clamp(item.clip.x, 0.0f, 1.0f);
    clip.y = std::clamp(item.clip.y, 0.0f, 1.0f);
    clip.w = std::min(item.clip.w, 1 - clip.x);
    clip.h = std::min(item.clip.h, 1 - clip.y);
    if (w < 0.5f || h < 0.5f || clip.w <= 0 || clip.h <= 0) return;
    SDL_Texture* texture = art_.get(item.art, w, h);
    if (!texture) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);

    SDL_Color color = toSdl(item.color);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_FPoint c = screenCentre(item, camera);
    const SDL_RendererFlip flip = item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // The clip picks a part of the art (y up from the bottom) and the same part of the
    // sprite's box; a flipped sprite shows the art's left part on its right.
    float top = 1 - clip.y - clip.h;
    auto blit = [&](float artX, float boxX, float width) {
        if (width <= 0) return;
        float left = item.flipX ? 1 - boxX - width : boxX;
        SDL_Rect src{int(std::lround(artX * tw)), int(std::lround(top * th)),
                     std::max(1, int(std::lround(width * tw))), std::max(1, int(std::lround(clip.h * th)))};
        SDL_FRect dst{c.x - w / 2 + left * w, c.y - h / 2 + top * h, width * w, clip.h * h};
        SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
        // The plain copy is much cheaper in SDL's software renderer than the rotating one.
        if (item.rotation == 0 && flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, texture, &src, &dst);
        else SDL_RenderCopyExF(renderer_, texture, &src, &dst, -std::fmod(item.rotation, 360.0f), &pivot, flip);
    };
    float scroll = item.scrollX - std::floor(item.scrollX);
    if (scroll <= 0) {
        blit(clip.x, clip.x, clip.w);
        return;
    }
    // A scrolled picture wraps round: the art from `scroll` on fills the left of the box,
    // the art before it follows on the right. The clip still cuts the box.
    float seam = 1 - scroll;
    auto span = [&](float boxFrom, float boxTo, float artShift) {
        float a = std::max(boxFrom, clip.x), b = std::min(boxTo, clip.x + clip.w);
        blit(a + artShift, a, b - a);
    };
    span(0, seam, scroll);
    span(seam, 1, -seam);
}

void Canvas::drawShape(const eng::DrawItem& item, const eng::Camera& camera) {
    float ppu = camera.pixelsPerUnit();
    SDL_Color color = toSdl(item.color);
    SDL_FPoint c = screenCentre(item, camera);
    if (item.kind == eng::DrawItem::Kind::Rect) {
        fillPolygon(renderer_, c, item.size.x * ppu / 2, item.size.y * ppu / 2, item.rotation, color,
                    kSquare.data(), int(kSquare.size()));
        return;
    }
    float radius = std::min(item.size.x, item.size.y) * ppu / 2;
    fillPolygon(renderer_, c, radius, radius, 0, color, kCircle.data(), int(kCircle.size()));
}

void Canvas::drawText(const eng::DrawItem& item, const eng::Camera& camera) {
    int lineHeight = int(std::lround(item.size.y * camera.pixelsPerUnit()));
    SDL_Color color = toSdl(item.color);
    SDL_Texture* texture = text_.get(item.text, lineHeight, color);
    if (!texture) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_FPoint c = screenCentre(item, camera);
    SDL_FRect dst{c.x - tw / 2.0f, c.y - th / 2.0f, float(tw), float(th)};
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -std::fmod(item.rotation, 360.0f), nullptr, SDL_FLIP_NONE);
}

}  // namespace eng::sdl
