#include "engine/backend/sdl/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <type_traits>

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

// The screen box an item can touch: a rotated box's bounding box.
SDL_FRect screenBounds(const eng::DrawItem& item, const eng::Camera& camera) {
    float ppu = camera.pixelsPerUnit();
    float rad = item.rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    float hw = 0.5f * item.size.x * ppu, hh = 0.5f * item.size.y * ppu;
    if (item.kind == eng::DrawItem::Kind::Dot) hw = hh = std::min(hw, hh);
    float ex = c * hw + s * hh, ey = s * hw + c * hh;
    SDL_FPoint p = screenCentre(item, camera);
    return {p.x - ex, p.y - ey, 2 * ex, 2 * ey};
}

bool overlaps(const SDL_FRect& a, const SDL_Rect& b) {
    return a.x + a.w >= float(b.x) && a.x <= float(b.x + b.w) && a.y + a.h >= float(b.y) && a.y <= float(b.y + b.h);
}

bool inside(const SDL_FRect& a, const SDL_Rect& b) {
    return a.x >= float(b.x) && a.y >= float(b.y) && a.x + a.w <= float(b.x + b.w) && a.y + a.h <= float(b.y + b.h);
}

// A sprite that hides everything under its box when its art is opaque: full colour,
// square to the screen, the whole picture shown. A picture given at run time has no art
// to look at and may be see-through anywhere.
bool mayCover(const eng::DrawItem& item) {
    return item.kind == eng::DrawItem::Kind::Sprite && !item.picture && channel(item.color.a) == 255 && item.rotation == 0 &&
           item.clip.x <= 0 && item.clip.y <= 0 && item.clip.w >= 1 && item.clip.h >= 1;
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

// Out-of-range clips from content are cut to the art, or the part would be stretched.
eng::Rect shownClip(const eng::DrawItem& item) {
    eng::Rect clip;
    clip.x = std::clamp(item.clip.x, 0.0f, 1.0f);
    clip.y = std::clamp(item.clip.y, 0.0f, 1.0f);
    clip.w = std::min(item.clip.w, 1 - clip.x);
    clip.h = std::min(item.clip.h, 1 - clip.y);
    return clip;
}

// Whether a sprite has pixels to show at `ppu` pixels a unit.
bool showsArt(const eng::DrawItem& item, float ppu) {
    const eng::Rect clip = shownClip(item);
    return item.size.x * ppu >= 0.5f && item.size.y * ppu >= 0.5f && clip.w > 0 && clip.h > 0;
}

// Turned art whole and unscrolled is drawn from a raster with a transparent border, so its
// edges come out smooth (a clipped or scrolled part would show the border inside it).
int borderOf(const eng::DrawItem& item) {
    const bool whole = item.clip.x <= 0 && item.clip.y <= 0 && item.clip.w >= 1 && item.clip.h >= 1;
    return item.rotation != 0 && whole && item.scrollX == std::floor(item.scrollX) ? ArtCache::kTurnedPad : 0;
}

// FNV-1a over the bytes of what decides an item's pixels.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    Hash& bytes(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) value = (value ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
        return *this;
    }
    template <class T> Hash& add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        return bytes(&v, sizeof v);
    }
    Hash& add(const std::string& s) { return add(s.size()).bytes(s.data(), s.size()); }
};

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log, std::filesystem::path fontFile,
               Uint32 surfaceFormat)
    : renderer_(renderer),
      art_(renderer, std::move(artDir), log),
      pictures_(renderer),
      text_(renderer, std::move(fontFile), log),
      turned_(renderer) {
    // SDL's software renderer blends with code chosen by the pixel formats at both ends, so
    // the still layer has the screen's own format: what is drawn into it is then what
    // would have been drawn on the screen, pixel for pixel.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        layerFormat_ = window ? SDL_GetWindowPixelFormat(window) : surfaceFormat;
        software_ = true;
        art_.readableTurned = true;
    } else {
        art_.keepIdleTextures = true;
    }
    opengl_ = info.name && std::string_view(info.name) == "opengl";
    art_.findSpans = opengl_;
}

void Canvas::sampleFor(SDL_Texture* texture, bool texelForTexel) {
    if (!opengl_) return;
    const SDL_ScaleMode want = texelForTexel && !filterEveryCopy ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now{};
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now == want) return;
    SDL_SetTextureScaleMode(texture, want);
    // SDL's OpenGL renderer binds the texture to set its filter but keeps its own note of
    // the texture bound before, so its next copy of that one would sample this one: binding
    // and unbinding through SDL sets the note straight.
    SDL_GL_BindTexture(texture, nullptr, nullptr);
    SDL_GL_UnbindTexture(texture);
}

void Canvas::beginFrame(double ms) {
    budget_.start(ms);
    art_.budget = &budget_;
}

void Canvas::clearCaches() {
    layer_.reset();
    layerItems_ = 0;
    turned_.clear();
    art_.clear();
    pictures_.clear();
    text_.clear();
}

void Canvas::draw(const eng::DrawList& list, const eng::Camera& camera) {
    art_.nextFrame();
    stats_.copies = stats_.scaled = stats_.rotated = 0;
    stats_.layered = 0;
    stats_.scaledItems.clear();
    // After the window changes size SDL can keep the old viewport for a frame; the whole
    // output is ours.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect view = pixelRect(camera.viewport());
    cull(list, camera, view, true);
    // The art of every sprite that shows, in list order, whether it is then drawn or held
    // by the still layer: which texture a size gets depends on the order sizes are asked in.
    const float ppu = camera.pixelsPerUnit();
    arts_.assign(list.items.size(), nullptr);
    for (size_t i = 0; i < list.items.size(); ++i) {
        const eng::DrawItem& item = list.items[i];
        if (!hidden_[i] && item.kind == eng::DrawItem::Kind::Sprite && !item.picture && showsArt(item, ppu))
            arts_[i] = art_.get(item.art, rasterSize(item, camera).x, rasterSize(item, camera).y, borderOf(item));
    }
    stats_.layered = stillLayer ? composeStillLayer(list, camera, view) : 0;
    if (stats_.layered > 0) {
        SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
        sampleFor(layer_.get(), true);
        SDL_RenderCopy(renderer_, layer_.get(), nullptr, nullptr);
        SDL_RenderSetClipRect(renderer_, &view);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        drawBase(list, camera, view);
    }
    drawItems(list, camera, view, stats_.layered > 0 ? &inLayer_ : nullptr, false);
    turned_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Canvas::drawBase(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The view is the whole window (no letterbox): what no art reaches is the scene's
    // background colour. Art that hides the whole window leaves nothing to clear: in
    // software that is another pass over every pixel.
    const bool windowCovered = backdropCoversWindow(list, camera) ||
                               std::any_of(covers_.begin(), covers_.end(), [&](const SDL_Rect& c) {
                                   return inside({float(view.x), float(view.y), float(view.w), float(view.h)}, c);
                               });
    if (!windowCovered) {
        SDL_Color bg = toSdl(list.background);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &view);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

eng::Vec2 Canvas::rasterSize(const eng::DrawItem& item, const eng::Camera& camera) {
    // Art drawn far larger than the window (a shade sized to cover any screen) would be a
    // raster of many screens' memory for one screen's pixels: it is drawn scaled instead.
    const float ppu = camera.pixelsPerUnit();
    return {std::min(item.size.x * ppu, kOversize * float(camera.screenWidth())),
            std::min(item.size.y * ppu, kOversize * float(camera.screenHeight()))};
}

void Canvas::drawItems(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view,
                       const std::vector<bool>* layered, bool inLayer) {
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (hidden_[i] || (layered && (*layered)[i] != inLayer)) continue;
        const eng::DrawItem& item = list.items[i];
        if (item.beyondView) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            drawSprite(item, i, camera);
            SDL_RenderSetClipRect(renderer_, &view);
            continue;
        }
        switch (item.kind) {
            case eng::DrawItem::Kind::Sprite: drawSprite(item, i, camera); break;
            case eng::DrawItem::Kind::Rect:
            case eng::DrawItem::Kind::Dot: drawShape(item, camera); break;
            case eng::DrawItem::Kind::Text: drawText(item, camera); break;
        }
    }
}

SDL_FRect Canvas::boxOf(const eng::DrawItem& item, const eng::Camera& camera, bool anyTurn) {
    float hw = 0.5f * item.size.x * camera.pixelsPerUnit(), hh = 0.5f * item.size.y * camera.pixelsPerUnit();
    if (item.kind == eng::DrawItem::Kind::Dot) hw = hh = std::min(hw, hh);
    if (item.kind == eng::DrawItem::Kind::Text) {
        int tw = 0, th = 0;
        if (SDL_Texture* t = text_.get(item.text, int(std::lround(item.size.y * camera.pixelsPerUnit())), toSdl(item.color)))
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        hw = 0.5f * float(tw);
        hh = 0.5f * float(th);
    }
    float ex = hw, ey = hh;
    if (anyTurn) {
        ex = ey = std::hypot(hw, hh);
    } else if (item.rotation != 0) {
        float rad = item.rotation * std::numbers::pi_v<float> / 180.0f;
        float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        ex = c * hw + s * hh;
        ey = s * hw + c * hh;
    }
    // A pixel more each way: edges go to whole pixels, and filtering reaches one further.
    ex += 2;
    ey += 2;
    SDL_FPoint p = screenCentre(item, camera);
    return {p.x - ex, p.y - ey, 2 * ex, 2 * ey};
}

size_t Canvas::composeStillLayer(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view) {
    // What each item looks like this frame, the scene's clear first: what it is drawn from
    // (the texture too: art that came to rest gets one of its own size), where, and how.
    const size_t n = list.items.size();
    std::vector<uint64_t>& looks = looks_;
    looks.assign(n + 1, 0);
    {
        // The clear depends on the opaque boxes over it and on whether a backdrop shows.
        Hash base;
        base.add(list.background).add(view).add(camera.screenWidth()).add(camera.screenHeight());
        for (const SDL_Rect& c : covers_) base.add(c);
        for (size_t i = 0; i < n; ++i)
            if (list.items[i].beyondView && !hidden_[i]) base.add(i);
        looks[0] = base.value;
    }
    for (size_t i = 0; i < n; ++i) {
        const eng::DrawItem& it = list.items[i];
        if (hidden_[i]) continue;
        SDL_FPoint c = screenCentre(it, camera);
        Hash h;
        h.add(it.kind).add(it.art).add(it.picture.get()).add(it.text).add(c).add(it.size).add(it.rotation);
        h.add(it.flipX).add(it.color).add(it.clip).add(it.scrollX).add(it.beyondView);
        h.add(arts_[i]);
        looks[i + 1] = h.value;
    }
    // How many frames each has looked the same.
    sameFor_.resize(n + 1, 0);
    for (size_t i = 0; i <= n; ++i) sameFor_[i] = i < lastLooks_.size() && lastLooks_[i] == looks[i] ? sameFor_[i] + 1 : 0;
    lastLooks_.swap(looks);
    const std::vector<uint64_t>& now = lastLooks_;
    const bool sized = layer_ && layerW_ == camera.screenWidth() && layerH_ == camera.screenHeight();

    // The layer stands while what it holds looks as it did and nothing drawn over it this
    // frame (what moves, below a layered item in the list) touches a layered item above it.
    ++layerAge_;
    bool holds = sized && layerItems_ > 0 && inLayer_.size() == n && layerLooks_[0] == now[0];
    for (size_t j = 0; holds && j < n; ++j) holds = !inLayer_[j] || layerLooks_[j + 1] == now[j + 1];
    if (holds) {
        for (size_t i = 0; i < n && holds; ++i) {
            if (inLayer_[i] || hidden_[i]) continue;
            SDL_FRect moving = boxOf(list.items[i], camera, false);
            for (size_t j = i + 1; j < n && holds; ++j)
                holds = !inLayer_[j] || !SDL_HasIntersectionF(&moving, &layerBoxes_[j]);
        }
    }

    // What could be layered now: in list order, each item that has stood still and touches
    // nothing drawn outside the layer below it. What moves is taken at any turn it could
    // have, so a spinning wheel does not break the layer every frame.
    std::vector<bool>& could = could_;
    could.assign(n, false);
    size_t count = 0;
    double held = 0;  // what drawing those would cost (drawCost)
    if (sameFor_[0] >= kStillFrames) {
        std::vector<SDL_FRect>& outside = outside_;
        outside.clear();
        for (size_t i = 0; i < n; ++i) {
            if (hidden_[i]) continue;
            const bool still = sameFor_[i + 1] >= kStillFrames;
            SDL_FRect box = boxOf(list.items[i], camera, !still);
            if (still && std::none_of(outside.begin(), outside.end(),
                                      [&](const SDL_FRect& o) { return SDL_HasIntersectionF(&box, &o); })) {
                could[i] = true;
                ++count;
                held += drawCost(list.items[i], i, box, view);
            } else {
                outside.push_back(box);
            }
        }
    }
    // A layer that stands is composed again only once more would be layered and it has
    // stood a while: each composition costs a whole frame's drawing.
    if (holds && (count <= layerItems_ || layerAge_ < kRecomposeFrames)) return layerItems_;
    // A layer pays only when copying it is cheaper than drawing what it would hold, and it
    // costs a screen of memory: one backdrop, or filled boxes with a few words on them,
    // are not worth it.
    if (count < 2 || held <= double(camera.screenWidth()) * camera.screenHeight()) {
        layerItems_ = 0;
        return 0;
    }
    const int w = camera.screenWidth(), h = camera.screenHeight();
    if (!sized) {
        layer_.reset(SDL_CreateTexture(renderer_, layerFormat_, SDL_TEXTUREACCESS_TARGET, w, h));
        layerW_ = w;
        layerH_ = h;
    }
    if (!layer_ || SDL_SetRenderTarget(renderer_, layer_.get()) != 0) {
        layer_.reset();
        layerItems_ = 0;
        return 0;
    }
    inLayer_ = could;
    layerItems_ = count;
    layerLooks_ = now;
    layerAge_ = 0;
    layerBoxes_.assign(n, SDL_FRect{});
    for (size_t j = 0; j < n; ++j)
        if (inLayer_[j]) layerBoxes_[j] = boxOf(list.items[j], camera, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Black where nothing is drawn (a backdrop a rounding short of the window's edge), not
    // whatever the texture held.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawBase(list, camera, view);
    drawItems(list, camera, view, &inLayer_, true);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    return layerItems_;
}

double Canvas::drawCost(const eng::DrawItem& item, size_t index, const SDL_FRect& box, const SDL_Rect& view) {
    const float w = std::min(box.x + box.w, float(view.x + view.w)) - std::max(box.x, float(view.x));
    const float h = std::min(box.y + box.h, float(view.y + view.h)) - std::max(box.y, float(view.y));
    if (w <= 0 || h <= 0) return 0;
    // In copies of an opaque pixel: SDL fills a box at a quarter of that, and blends a
    // pixel (or scales, tints or turns one) at four to eight.
    const ArtCache::Art* art = item.kind == eng::DrawItem::Kind::Sprite ? arts_[index] : nullptr;
    const SDL_Color c = toSdl(item.color);
    const bool plain = item.rotation == 0 && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const double perPixel = art && art->flat && item.rotation == 0 ? 0.25 : art && art->opaque && plain ? 1 : 4;
    return perPixel * double(w) * double(h);
}

void Canvas::cull(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view, bool rasterise) {
    // From the top down: what is transparent, outside the view, or wholly under an opaque
    // sprite drawn later is never drawn (nor rasterised). A few of the largest opaque
    // boxes are enough: full-screen backgrounds and panels.
    constexpr size_t kCovers = 6;
    const size_t n = list.items.size();
    const SDL_Rect window{0, 0, camera.screenWidth(), camera.screenHeight()};
    hidden_.assign(n, false);
    covers_.clear();
    for (size_t i = n; i-- > 0;) {
        const eng::DrawItem& item = list.items[i];
        if (!(item.color.a > 0) || !drawable(item, camera)) {
            hidden_[i] = true;
            continue;
        }
        if (item.kind == eng::DrawItem::Kind::Text) continue;  // its size is known only once set
        SDL_FRect box = screenBounds(item, camera);
        if (!overlaps(box, item.beyondView ? window : view) ||
            std::any_of(covers_.begin(), covers_.end(), [&](const SDL_Rect& c) { return inside(box, c); })) {
            hidden_[i] = true;
            continue;
        }
        if (!mayCover(item) || box.w * box.h < 0.02f * float(view.w) * float(view.h)) continue;
        const eng::Vec2 r = rasterSize(item, camera);
        const ArtCache::Art* art = rasterise ? art_.get(item.art, r.x, r.y) : art_.peek(item.art, r.x, r.y);
        if (!art || !art->opaqueInside) continue;
        // Inset by the anti-aliased rim, as wide as one texel drawn.
        int rim = int(std::ceil(std::max(box.w / float(art->w), box.h / float(art->h)))) + 1;
        SDL_Rect c{int(std::ceil(box.x)) + rim, int(std::ceil(box.y)) + rim, int(box.w) - 2 * rim, int(box.h) - 2 * rim};
        if (c.w <= 0 || c.h <= 0) continue;
        SDL_Rect shown;
        if (!SDL_IntersectRect(&c, &view, &shown)) continue;
        if (covers_.size() < kCovers) covers_.push_back(shown);
    }
}

bool Canvas::backdropCoversWindow(const eng::DrawList& list, const eng::Camera& camera) {
    const float width = float(camera.screenWidth()), height = float(camera.screenHeight());
    for (size_t i = 0; i < list.items.size(); ++i) {
        const eng::DrawItem& item = list.items[i];
        if (hidden_[i] || !item.beyondView || !mayCover(item)) continue;
        // Edges go to the nearest whole pixel when drawn.
        SDL_FRect box = screenBounds(item, camera);
        if (box.x > 0.5f || box.y > 0.5f || box.x + box.w < width - 0.5f || box.y + box.h < height - 0.5f) continue;
        const ArtCache::Art* art = art_.peek(item.art, rasterSize(item, camera).x, rasterSize(item, camera).y);
        if (art && art->opaque) return true;
    }
    return false;
}

std::vector<ArtCache::Wanted> Canvas::artOf(const eng::DrawList& list, const eng::Camera& camera) {
    SDL_Rect view = pixelRect(camera.viewport());
    cull(list, camera, view, false);
    std::vector<ArtCache::Wanted> wanted;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const eng::DrawItem& item = list.items[i];
        if (!hidden_[i] && item.kind == eng::DrawItem::Kind::Sprite && !item.art.empty())
            wanted.push_back({item.art, rasterSize(item, camera).x, rasterSize(item, camera).y, borderOf(item)});
    }
    return wanted;
}

bool Canvas::prepare(const eng::DrawList& list, const eng::Camera& camera) {
    art_.nextFrame();
    bool artReady = art_.prefetch(artOf(list, camera));
    // Text is set on this thread (the font is not shared), each text only while the frame
    // has room for what setting it is expected to cost.
    WorkBudget own;
    WorkBudget* budget = art_.budget;
    if (!budget) {
        own.start(ArtCache::kUploadMs);
        budget = &own;
    }
    for (const eng::DrawItem& item : list.items) {
        if (item.kind != eng::DrawItem::Kind::Text || !(item.color.a > 0) || !drawable(item, camera)) continue;
        const int lineHeight = int(std::lround(item.size.y * camera.pixelsPerUnit()));
        if (text_.has(item.text, lineHeight, toSdl(item.color))) continue;
        if (!budget->run(textRate_, double(item.text.size()) * lineHeight,
                         [&] { text_.get(item.text, lineHeight, toSdl(item.color)); }))
            return false;
    }
    return artReady;
}

void Canvas::drawSprite(const eng::DrawItem& item, size_t index, const eng::Camera& camera) {
    float ppu = camera.pixelsPerUnit();
    float w = item.size.x * ppu, h = item.size.y * ppu;
    const eng::Rect clip = shownClip(item);
    if (!showsArt(item, ppu)) return;
    SDL_Texture* texture = nullptr;
    int tw = 0, th = 0;
    bool opaque = false;  // downloaded pictures may be see-through anywhere
    const ArtCache::Art* flat = nullptr;
    if (item.picture) {
        texture = pictures_.get(item.picture);
        if (!texture) return;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    } else {
        const ArtCache::Art* art = arts_[index];
        if (!art) return;
        texture = art->texture;
        tw = art->w;
        th = art->h;
        opaque = art->opaque;
        if (art->flat && item.rotation == 0) flat = art;
    }

    SDL_Color color = toSdl(item.color);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // Opaque art at full alpha needs no blending: the cheapest copy there is.
    SDL_SetTextureBlendMode(texture, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FPoint c = screenCentre(item, camera);
    const SDL_RendererFlip flip = item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    ++stats_.copies;
    // The clip picks a part of the art (y up from the bottom) and the same part of the
    // sprite's box; a flipped sprite shows the art's left part on its right.
    float top = 1 - clip.y - clip.h;
    float scroll = item.scrollX - std::floor(item.scrollX);
    if (item.rotation != 0 && !item.picture && arts_[index]->pad > 0) {
        // The whole raster with its border, the border drawn round the box.
        ++stats_.rotated;
        const int pad = arts_[index]->pad;
        const float bx = w / float(tw - 2 * pad) * float(pad), by = h / float(th - 2 * pad) * float(pad);
        SDL_FRect dst{c.x - w / 2 - bx, c.y - h / 2 - by, w + 2 * bx, h + 2 * by};
        SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
        const float angle = -std::fmod(item.rotation, 360.0f);
        if (software_ && drawTurned(item, *arts_[index], dst, angle, flip)) return;
        sampleFor(texture, false);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &pivot, flip);
        return;
    }
    if (item.rotation != 0) {
        ++stats_.rotated;
        auto blit = [&](float artX, float boxX, float width) {
            if (width <= 0) return;
            float left = item.flipX ? 1 - boxX - width : boxX;
            SDL_Rect src{int(std::lround(artX * tw)), int(std::lround(top * th)),
                         std::max(1, int(std::lround(width * tw))), std::max(1, int(std::lround(clip.h * th)))};
            if (!item.picture && arts_[index]->flat) src = {0, 0, 1, 1};  // its one pixel, at any size
            SDL_FRect dst{c.x - w / 2 + left * w, c.y - h / 2 + top * h, width * w, clip.h * h};
            SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
            sampleFor(texture, false);
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, -std::fmod(item.rotation, 360.0f), &pivot, flip);
        };
        if (scroll <= 0) {
            blit(clip.x, clip.x, clip.w);
            return;
        }
        // A scrolled picture wraps round: the art from `scroll` on fills the left of the
        // box, the art before it follows on the right. The clip still cuts the box.
        float seam = 1 - scroll;
        auto span = [&](float boxFrom, float boxTo, float artShift) {
            float a = std::max(boxFrom, clip.x), b = std::min(boxTo, clip.x + clip.w);
            blit(a + artShift, a, b - a);
        };
        span(0, seam, scroll);
        span(seam, 1, -seam);
        return;
    }
    // Square to the screen, on whole pixels: both edges of the box go to the nearest pixel,
    // so pictures side by side (background tiles) share their edge wherever the view
    // stands. Art rasterised for this box is then copied texel for texel, which SDL does
    // without scaling: where snapping left the box a pixel short of its raster or over it,
    // it is drawn at the raster's size.
    const int x0 = int(std::lround(c.x - w / 2)), y0 = int(std::lround(c.y - h / 2));
    int bw = int(std::lround(c.x + w / 2)) - x0, bh = int(std::lround(c.y + h / 2)) - y0;
    if (std::abs(bw - tw) <= 1 && std::abs(bh - th) <= 1) {
        bw = tw;
        bh = th;
    }
    // Clip, scroll and flip are worked out in texels, and each texel edge goes to a pixel.
    auto texel = [](float f, int n) { return int(std::lround(f * float(n))); };
    auto boxX = [&](int t) { return x0 + (bw == tw ? t : int(std::lround(float(t) * float(bw) / float(tw)))); };
    auto boxY = [&](int t) { return y0 + (bh == th ? t : int(std::lround(float(t) * float(bh) / float(th)))); };
    const int sy0 = texel(top, th), sy1 = texel(top + clip.h, th);
    const int cx0 = texel(clip.x, tw), cx1 = texel(clip.x + clip.w, tw);
    // The box's texels [a, b) show the art's from `art` on.
    auto blit = [&](int a, int b, int art) {
        if (b <= a || sy1 <= sy0) return;
        const int left = item.flipX ? tw - b : a;
        SDL_Rect src{art, sy0, b - a, sy1 - sy0};
        SDL_Rect dst{boxX(left), boxY(sy0), boxX(left + b - a) - boxX(left), boxY(sy1) - boxY(sy0)};
        if (flat) {
            // One colour at any size: the box is filled with the art's colour times the
            // item's. A copy with colour and alpha changed is SDL's slowest blit in software
            // (a full-screen shade took 6 ms a frame); a fill is a fraction of it.
            auto times = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255u); };
            SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, times(flat->colour.r, color.r), times(flat->colour.g, color.g),
                                   times(flat->colour.b, color.b), color.a);
            SDL_RenderFillRect(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        const bool texelForTexel = dst.w == src.w && dst.h == src.h;
        sampleFor(texture, texelForTexel);
        if (texelForTexel && opengl_ && !filterEveryCopy && !item.picture && !arts_[index]->spans.empty()) {
            copyRuns(texture, *arts_[index], src, dst, item.flipX, color);
            return;
        }
        if (dst.w != src.w || dst.h != src.h) {
            ++stats_.scaled;
            stats_.scaledItems.push_back(index);
            // Only the part that can show: SDL's software renderer scales the whole copy
            // before clipping it, which for art far larger than the window is many screens.
            const SDL_Rect shown = item.beyondView ? SDL_Rect{0, 0, camera.screenWidth(), camera.screenHeight()}
                                                   : pixelRect(camera.viewport());
            SDL_Rect part;
            if (!SDL_IntersectRect(&dst, &shown, &part)) return;
            if (part.w != dst.w || part.h != dst.h) {
                const float sx = float(src.w) / float(dst.w), sy = float(src.h) / float(dst.h);
                const int fx = item.flipX ? dst.x + dst.w - (part.x + part.w) : part.x - dst.x;
                const int ax = int(std::floor(float(fx) * sx)), ay = int(std::floor(float(part.y - dst.y) * sy));
                SDL_Rect cut{src.x + ax, src.y + ay, 0, 0};
                cut.w = std::min(src.w - ax, int(std::ceil(float(fx + part.w) * sx)) - ax);
                cut.h = std::min(src.h - ay, int(std::ceil(float(part.y - dst.y + part.h) * sy)) - ay);
                // The texels cut out, where they fall on the screen.
                const float left = item.flipX ? float(dst.x + dst.w) - float(ax + cut.w) / sx : float(dst.x) + float(ax) / sx;
                SDL_FRect at{left, float(dst.y) + float(ay) / sy, float(cut.w) / sx, float(cut.h) / sy};
                SDL_RenderCopyExF(renderer_, texture, &cut, &at, 0, nullptr, flip);
                return;
            }
        }
        if (flip != SDL_FLIP_NONE) SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0, nullptr, flip);
        else SDL_RenderCopy(renderer_, texture, &src, &dst);
    };
    // A scrolled picture wraps round: the art from `scroll` on fills the left of the box,
    // the art before it follows on the right. The clip still cuts the box.
    const int shift = texel(scroll, tw) % std::max(1, tw);
    if (shift == 0) {
        blit(cx0, cx1, cx0);
        return;
    }
    const int seam = tw - shift;
    blit(cx0, std::min(cx1, seam), cx0 + shift);
    blit(std::max(cx0, seam), cx1, std::max(cx0, seam) - seam);
}

bool Canvas::drawTurned(const eng::DrawItem& item, const ArtCache::Art& art, const SDL_FRect& dst, double angle,
                        SDL_RendererFlip flip) {
    // SDL scales a turned copy to its box before turning it; art a rounding off the size it
    // was rasterised at is drawn at that size instead, as a square copy is.
    int tw = 0, th = 0;
    if (SDL_QueryTexture(art.texture, nullptr, nullptr, &tw, &th) != 0 || tw != art.w || th != art.h) return false;
    const float artW = float(art.w - 2 * art.pad), artH = float(art.h - 2 * art.pad);
    if (std::fabs(dst.w * artW / float(art.w) - artW) > 1 || std::fabs(dst.h * artH / float(art.h) - artH) > 1)
        return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    // Centred where the box is, its corner cut to a whole pixel as SDL cuts it.
    const float x = dst.x + (dst.w - float(art.w)) / 2, y = dst.y + (dst.h - float(art.h)) / 2;
    return turned_.draw(art.texture, item.art, {int(x), int(y)}, angle, {float(art.w) / 2, float(art.h) / 2},
                        flip == SDL_FLIP_HORIZONTAL);
}

void Canvas::copyRuns(SDL_Texture* texture, const ArtCache::Art& art, const SDL_Rect& src, const SDL_Rect& dst,
                      bool flipX, SDL_Color color) {
    const ArtSpans& spans = art.spans;
    constexpr int kRows = ArtSpans::kRows;
    vertices_.clear();
    indices_.clear();
    const int top = std::max(src.y, 0), bottom = std::min({src.y + src.h, art.h, spans.h});
    const int bands = int(spans.first.size()) - 1;
    for (int b = top / kRows; b < bands && b * kRows < bottom; ++b) {
        const int y0 = std::max(top, b * kRows), y1 = std::min(bottom, (b + 1) * kRows);
        const float yTop = float(dst.y + y0 - src.y), yBottom = float(dst.y + y1 - src.y);
        const float vTop = float(y0) / float(art.h), vBottom = float(y1) / float(art.h);
        for (uint32_t k = spans.first[size_t(b)]; k < spans.first[size_t(b) + 1]; ++k) {
            const int x0 = std::max(int(spans.runs[k].x0), src.x), x1 = std::min(int(spans.runs[k].x1), src.x + src.w);
            if (x1 <= x0) continue;
            // Flipped, the art's column x lands at the mirror of its place in the part.
            const float left = float(flipX ? dst.x + src.x + src.w - x1 : dst.x + x0 - src.x);
            const float right = left + float(x1 - x0);
            const float uLeft = float(flipX ? x1 : x0) / float(art.w), uRight = float(flipX ? x0 : x1) / float(art.w);
            const int base = int(vertices_.size());
            vertices_.push_back({{left, yTop}, color, {uLeft, vTop}});
            vertices_.push_back({{right, yTop}, color, {uRight, vTop}});
            vertices_.push_back({{right, yBottom}, color, {uRight, vBottom}});
            vertices_.push_back({{left, yBottom}, color, {uLeft, vBottom}});
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        }
    }
    // The texture's colour and alpha are the vertices' here, its blend mode the copy's.
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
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
    // On whole pixels, so the glyphs' edges are copied as drawn rather than filtered across two.
    SDL_FRect dst{std::round(c.x - tw / 2.0f), std::round(c.y - th / 2.0f), float(tw), float(th)};
    SDL_SetTextureAlphaMod(texture, color.a);
    sampleFor(texture, std::fmod(item.rotation, 360.0f) == 0);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -std::fmod(item.rotation, 360.0f), nullptr, SDL_FLIP_NONE);
}

}  // namespace eng::sdl
