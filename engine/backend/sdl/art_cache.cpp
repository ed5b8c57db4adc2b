#include "engine/backend/sdl/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/backend/sdl/svg_box.h"
#include "engine/platform/art_check.h"
#include "engine/platform/content_name.h"
#include "engine/platform/file_read.h"
#include "engine/platform/workers.h"

namespace eng::sdl {
namespace {

// The whole pixels a box of `px` covers once its edges go to the nearest pixel: one more
// than that at most, which the canvas draws one pixel over rather than scaled. Compared
// before converting: a size of 1e30 (or NaN) from content is the largest size.
int exactPx(float px) {
    return px <= float(ArtCache::kMaxPx) ? std::max(1, int(std::ceil(px - 0.01f))) : ArtCache::kMaxPx;
}

// Whether every pixel is opaque, and whether all but a one-pixel rim are.
void measureOpacity(SDL_Surface* s, bool& all, bool& inside) {
    all = inside = s->w > 2 && s->h > 2;
    for (int y = 0; y < s->h && inside; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        bool rimRow = y == 0 || y == s->h - 1;
        for (int x = 0; x < s->w; ++x) {
            // RGBA32 keeps alpha in the last byte in memory.
            if (reinterpret_cast<const Uint8*>(&row[x])[3] == 255) continue;
            all = false;
            if (!rimRow && x != 0 && x != s->w - 1) {
                inside = false;
                break;
            }
        }
    }
}

// Art that fills its box but for a one-pixel rim was rasterised at a size its shape does
// not quite fill (a backdrop 1282.5 pixels wide): the rim takes its neighbours' colour, so
// the art is opaque and is copied without blending.
void fillRim(SDL_Surface* s) {
    auto at = [s](int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (int y = 1; y < s->h - 1; ++y) {
        at(0, y) = at(1, y);
        at(s->w - 1, y) = at(s->w - 2, y);
    }
    for (int x = 0; x < s->w; ++x) {
        at(x, 0) = at(x, 1);
        at(x, s->h - 1) = at(x, s->h - 2);
    }
}

// The art inside a transparent border `pad` pixels wide: a turned copy then fades out at
// the border instead of ending on a hard stair-stepped edge.
SdlPtr<SDL_Surface> padded(SDL_Surface* s, int pad) {
    SdlPtr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, s->w + 2 * pad, s->h + 2 * pad, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return out;
    SDL_FillRect(out.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect at{pad, pad, s->w, s->h};
    if (SDL_BlitSurface(s, nullptr, out.get(), &at) != 0) out.reset();
    return out;
}

// Whether an RGBA32 surface is one colour throughout; that colour if so.
bool measureFlat(SDL_Surface* s, SDL_Color& colour) {
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        if (std::any_of(row, row + s->w, [first](Uint32 p) { return p != first; })) return false;
    }
    const auto* bytes = reinterpret_cast<const Uint8*>(&first);  // RGBA32: r, g, b, a in memory
    colour = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// An SVG whose box could not be set is stretched once here rather than on every copy.
SdlPtr<SDL_Surface> stretched(SDL_Surface* s, int w, int h) {
    SdlPtr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (out && SDL_SoftStretchLinear(s, nullptr, out.get(), nullptr) != 0) out.reset();
    return out;
}

// A w x h surface of one opaque colour.
SdlPtr<SDL_Surface> filled(int w, int h, Uint32 format, SolidColour c) {
    SdlPtr<SDL_Surface> out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (out && SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, c.r, c.g, c.b, 255)) != 0) out.reset();
    return out;
}

// The usual texture format, BGRA32, differs from the rasteriser's RGBA32 only in the order
// of red and blue: they are swapped where they lie, which gives SDL's own conversion to the
// byte without a second copy of the raster. The result is a view of `s`'s pixels.
SdlPtr<SDL_Surface> swappedRedAndBlue(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) std::swap(p[0], p[2]);
    }
    return SdlPtr<SDL_Surface>(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_BGRA32));
}

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(std::move(log)) {
    // The format SDL would pick for art with alpha, so what worker threads rasterise can be
    // converted to it there and uploaded here a few rows at a time.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (!SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]) && SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) {
                textureFormat_ = info.texture_formats[i];
                break;
            }
}

ArtCache::~ArtCache() {
    for (auto& [key, f] : pending_) f.wait();
}

int ArtCache::stepUp(float px) {
    // Compared before converting: a size of 1e30 (or NaN) from content is the largest size.
    if (!(px <= float(kMaxPx))) return kMaxPx;
    int steps = int(std::ceil(std::max(px, 1.0f) / kStepPx));
    return std::min(steps * kStepPx, kMaxPx);
}

bool ArtCache::isSvg(std::string_view name) const {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

ArtCache::Key ArtCache::keyFor(std::string_view name, float widthPx, float heightPx, bool animating, int pad) const {
    // Bitmaps have one size, and are drawn as they are.
    if (!isSvg(name)) return {std::string(name), 0, 0, 0};
    if (animating) return {std::string(name), stepUp(widthPx), stepUp(heightPx), pad};
    return {std::string(name), exactPx(widthPx), exactPx(heightPx), pad};
}

ArtCache::Sized* ArtCache::find(Entry& entry, const Key& key) {
    const auto& [name, w, h, pad] = key;
    for (Sized& s : entry.sizes)
        if (s.w == w && s.h == h && s.pad == pad) {
            s.lastUsed = frame_;
            return &s;
        }
    return nullptr;
}

ArtCache::Raster ArtCache::rasterise(const std::filesystem::path& artDir, const Key& key, Uint32 format, bool findSpans) {
    const auto& [name, w, h, pad] = key;
    Raster r;
    if (auto bad = contentNameError(name)) {
        r.error = "the name " + *bad;
        return r;
    }
    // Read here rather than by SDL, so a folder, FIFO or device is refused, not opened.
    FileText file = readRegularFile(artDir / std::filesystem::path(name), {.maxBytes = kMaxArtBytes});
    if (!file.ok()) {
        r.error = file.error;
        return r;
    }
    if (auto bad = artError(name, file.text)) {
        r.error = *bad;
        return r;
    }
    auto decode = [&](auto load) {
        SDL_RWops* rw = SDL_RWFromConstMem(file.text.data(), int(file.text.size()));
        SdlPtr<SDL_Surface> s(rw ? load(rw) : nullptr);
        if (rw) SDL_RWclose(rw);
        return s;
    };
    SdlPtr<SDL_Surface> surface;
    if (w == 0) {
        surface = decode([](SDL_RWops* rw) { return IMG_Load_RW(rw, 0); });
    } else {
        // Filling the box, its own aspect or not, so it is drawn without scaling.
        std::optional<std::string> boxed = svgInBox(file.text, w, h);
        if (boxed) file.text = std::move(*boxed);
        if (std::optional<SolidColour> c = boxed && pad == 0 ? svgSolidFill(file.text) : std::nullopt) {
            // Every pixel the rasteriser would give is that colour: art that is drawn as a
            // filled box keeps one pixel of it, and one band of it serves the whole texture
            // of art too small to be (a backdrop's plain panel covers more than the screen).
            r.w = w;
            r.h = h;
            r.opaque = r.opaqueInside = r.flat = w > 2 && h > 2;  // as measuring would find
            if (r.flat) r.colour = {c->r, c->g, c->b, 255};
            r.repeats = !r.flat;
            const Uint32 f = format != 0 ? format : Uint32(SDL_PIXELFORMAT_RGBA32);
            r.surface = r.flat ? filled(1, 1, f, *c) : filled(w, std::min(h, kBandRows), f, *c);
            if (!r.surface) r.error = SDL_GetError();
            return r;
        }
        surface = decode([w = w, h = h](SDL_RWops* rw) { return IMG_LoadSizedSVG_RW(rw, w, h); });
        if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32)
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (surface && (surface->w != w || surface->h != h)) surface = stretched(surface.get(), w, h);
    }
    if (!surface) {
        r.error = SDL_GetError();
        return r;
    }
    if (pad > 0) {
        surface = padded(surface.get(), pad);
        if (!surface) {
            r.error = SDL_GetError();
            return r;
        }
    } else if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        measureOpacity(surface.get(), r.opaque, r.opaqueInside);
        if (r.opaqueInside && !r.opaque) {
            fillRim(surface.get());
            r.opaque = true;
        }
        // A plain box of colour (a shade, a panel) is drawn as a filled box: its pixels are
        // one, and a full-screen texture of them would cost its memory and its upload.
        r.flat = r.opaque && measureFlat(surface.get(), r.colour);
        if (findSpans && !r.opaque) r.spans = ArtSpans::of(surface.get());
    }
    r.w = surface->w;
    r.h = surface->h;
    if (r.flat) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) {
            r.error = SDL_GetError();
            return r;
        }
        *static_cast<Uint32*>(surface->pixels) = SDL_MapRGBA(surface->format, r.colour.r, r.colour.g, r.colour.b, 255);
    }
    if (format != 0 && surface->format->format != format) {
        if (format == SDL_PIXELFORMAT_BGRA32 && surface->format->format == SDL_PIXELFORMAT_RGBA32) {
            r.pixels = std::move(surface);
            surface = swappedRedAndBlue(r.pixels.get());
        } else {
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), format, 0));
        }
        if (!surface) {
            r.error = SDL_GetError();
            return r;
        }
    }
    r.surface = std::move(surface);
    return r;
}

const ArtCache::Art* ArtCache::adopt(const Key& key, Raster raster) {
    const auto& [name, w, h, pad] = key;
    Entry& entry = entries_[name];
    SdlPtr<SDL_Texture> texture = textureOf(raster, accessFor(pad));
    if (!texture) {
        if (!entry.failed && log_)
            log_("art " + name + " cannot be drawn: " + (raster.error.empty() ? SDL_GetError() : raster.error));
        entry.failed = true;
        return nullptr;
    }
    return keep(key, std::move(texture), raster);
}

SdlPtr<SDL_Texture> ArtCache::textureOf(const Raster& raster, int access) {
    SDL_Surface* s = raster.surface.get();
    if (!s) return nullptr;
    if (!raster.repeats && access == SDL_TEXTUREACCESS_STATIC)
        return SdlPtr<SDL_Texture>(SDL_CreateTextureFromSurface(renderer_, s));
    SdlPtr<SDL_Texture> texture(SDL_CreateTexture(renderer_, s->format->format, access, raster.w, raster.h));
    for (int row = 0; texture && row < raster.h; row += s->h) {
        SDL_Rect band{0, row, raster.w, std::min(s->h, raster.h - row)};
        if (SDL_UpdateTexture(texture.get(), &band, s->pixels, s->pitch) != 0) texture.reset();
    }
    return texture;
}

const ArtCache::Art* ArtCache::keep(const Key& key, SdlPtr<SDL_Texture> texture, const Raster& raster) {
    const auto& [name, w, h, pad] = key;
    Entry& entry = entries_[name];
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Turned art is filtered, so its edges fade into the border instead of stepping.
    if (pad > 0) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Art art{texture.get(), raster.w, raster.h, raster.opaque, raster.opaqueInside, pad, raster.flat, raster.colour, raster.spans};
    entry.sizes.push_back({w, h, pad, std::move(texture), art, frame_});
    const Art* kept = &entry.sizes.back().art;
    dropSpares(entry);
    return kept;
}

void ArtCache::dropSpares(Entry& entry) {
    age(entry);
    // Sizes drawn this frame stay: the canvas holds their textures until the next one.
    std::vector<std::list<Sized>::iterator> spares;
    for (auto it = entry.sizes.begin(); it != entry.sizes.end(); ++it)
        if (it->lastUsed != frame_) spares.push_back(it);
    if (spares.size() <= kSpareSizes) return;
    std::sort(spares.begin(), spares.end(), [](auto a, auto b) { return a->lastUsed > b->lastUsed; });
    size_t bytes = 0;
    for (size_t i = 0; i < spares.size(); ++i) {
        const Art& a = spares[i]->art;
        bytes += a.flat ? 4 : size_t(a.w) * size_t(a.h) * 4;
        if (i >= kSpareSizes && bytes > kSpareBytes) {
            retire(*spares[i]);
            entry.sizes.erase(spares[i]);
        }
    }
}

const ArtCache::Art* ArtCache::get(std::string_view name, float widthPx, float heightPx, int pad) {
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    if (entry.failed) return nullptr;
    const Art* art = get(entry, name, widthPx, heightPx, pad);
    if (art && entry.firstDrawn == 0) entry.firstDrawn = frame_;
    return art;
}

const ArtCache::Art* ArtCache::get(Entry& entry, std::string_view name, float widthPx, float heightPx, int pad) {
    Key exact = keyFor(name, widthPx, heightPx, false, pad);
    if (Sized* s = find(entry, exact)) return &s->art;
    Key stepped = keyFor(name, widthPx, heightPx, true, pad);
    if (Sized* s = find(entry, stepped)) {
        const Art* art = &s->art;  // settling may add a size to the list, which keeps this one put
        settle(exact);
        return art;
    }
    // In the window a new size of art already on show is made on a worker thread and the
    // nearest size at hand is drawn (scaled) meanwhile, so no frame the child sees waits
    // for a raster. Art never drawn before is drawn at its own size, made here and now or
    // awaited from the worker making it: a first frame shows nothing stretched from
    // another size made for something else.
    const bool shownBefore = entry.firstDrawn != 0 && entry.firstDrawn < frame_;
    const Art* near = makeAside && shownBefore && workerThreads() > 0 ? nearest(entry, pad, widthPx, heightPx) : nullptr;
    if (auto u = uploads_.find(exact); u != uploads_.end()) {
        if (near) return near;
        entry.lastNewSize = frame_;
        return upload(u, nullptr);
    }
    if (auto p = pending_.find(exact); p != pending_.end()) {
        if (near) return near;
        Raster r = p->second.get();
        pending_.erase(p);
        entry.lastNewSize = frame_;
        return adopt(exact, std::move(r));
    }
    // One new size of an art at a time: a fast scale tween would otherwise start sizes it
    // has left behind before they are done, each raster costing a worker and memory.
    if (near && (making(pending_, name) || making(uploads_, name))) return near;
    // A new size one frame after another: the art is being scaled, so it gets sizes in
    // steps instead of a raster every frame.
    // (Sizes made ahead by prefetch() were never asked for here: they do not count.)
    bool animating = !entry.sizes.empty() && entry.lastNewSize != 0 && entry.lastNewSize != frame_ &&
                     frame_ - entry.lastNewSize <= kAnimatingFrames;
    Key key = animating ? stepped : exact;
    entry.lastNewSize = frame_;
    if (near) {
        prefetch({{std::string(name), float(std::get<1>(key)), float(std::get<2>(key)), pad}});
        return near;
    }
    return adopt(key, rasterise(artDir_, key, 0, findSpans));
}

const ArtCache::Art* ArtCache::nearest(Entry& entry, int pad, float widthPx, float heightPx) {
    Sized* best = nullptr;
    float bestOff = 0;
    for (Sized& s : entry.sizes) {
        if (s.pad != pad) continue;
        float off = std::fabs(std::log(float(s.w) / std::max(widthPx, 1.0f))) + std::fabs(std::log(float(s.h) / std::max(heightPx, 1.0f)));
        if (!best || off < bestOff) best = &s, bestOff = off;
    }
    if (!best) return nullptr;
    best->lastUsed = frame_;
    return &best->art;
}

void ArtCache::settle(const Key& exact) {
    auto [it, fresh] = settling_.try_emplace(exact, Settling{frame_, frame_});
    Settling& s = it->second;
    if (!fresh && s.last + 1 < frame_) s.since = frame_;  // not drawn at this size in between
    s.last = frame_;
    if (frame_ - s.since + 1 < kSettleFrames || pending_.count(exact) || uploads_.count(exact)) return;
    settling_.erase(it);
    const auto& [name, w, h, pad] = exact;
    if (workerThreads() == 0) adopt(exact, rasterise(artDir_, exact, 0, findSpans));
    else prefetch({{name, float(w), float(h), pad}});
}

const ArtCache::Art* ArtCache::peek(std::string_view name, float widthPx, float heightPx, int pad) {
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.failed) return nullptr;
    for (bool animating : {false, true}) {
        if (Sized* s = find(it->second, keyFor(name, widthPx, heightPx, animating, pad))) return &s->art;
    }
    return nullptr;
}

bool ArtCache::prefetch(const std::vector<Wanted>& wanted) {
    // Without worker threads there is nothing to wait for: the art is made as it is drawn.
    if (workerThreads() == 0) return true;
    struct Job {
        Key key;
        std::promise<Raster> done;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    bool ready = true;
    for (const Wanted& w : wanted) {
        Key key = keyFor(w.name, w.widthPx, w.heightPx, false, w.pad);
        auto e = entries_.find(w.name);
        if (e != entries_.end() && (e->second.failed || find(e->second, key))) continue;
        ready = false;
        if (pending_.count(key) || uploads_.count(key) ||
            std::any_of(jobs->begin(), jobs->end(), [&](const Job& j) { return j.key == key; }))
            continue;
        jobs->push_back({key, {}});
    }
    if (jobs->empty()) return ready;
    for (Job& j : *jobs) pending_.emplace(j.key, j.done.get_future());
    // Largest first, so one big background does not finish last on its own.
    std::sort(jobs->begin(), jobs->end(), [](const Job& a, const Job& b) {
        return std::get<1>(a.key) * std::get<2>(a.key) > std::get<1>(b.key) * std::get<2>(b.key);
    });
    auto next = std::make_shared<std::atomic<size_t>>(0);
    unsigned threads = std::clamp<unsigned>(workerThreads(), 1, 8);
    threads = std::min<unsigned>(threads, unsigned(jobs->size()));
    for (unsigned t = 0; t < threads; ++t)
        std::thread([jobs, next, art = artDir_, format = textureFormat_, spans = findSpans] {
            for (size_t i; (i = (*next)++) < jobs->size();) {
                Job& j = (*jobs)[i];
                j.done.set_value(rasterise(art, j.key, format, spans));
            }
        }).detach();
    return false;
}

void ArtCache::nextFrame() {
    ++frame_;
    // Uploads are spread over frames: a few milliseconds' worth each, a big texture a band
    // of rows at a time, so a scene's worth of big textures does not land in one frame.
    WorkBudget own;
    WorkBudget* work = budget;
    if (!work) {
        own.start(kUploadMs);
        work = &own;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Key key = it->first;
        Raster r = it->second.get();
        it = pending_.erase(it);
        if (!find(entries_[std::get<0>(key)], key)) uploads_.emplace(std::move(key), Upload{std::move(r), nullptr, 0});
    }
    for (auto it = uploads_.begin(); it != uploads_.end() && work->fits(0);) {
        auto next = std::next(it);
        upload(it, work);
        it = next;
    }
    // Freeing a big texture costs too (llvmpipe unmaps its memory), so what was let go is
    // freed within the budget.
    while (!dropped_.empty() &&
           work->run(freeRate_, double(dropped_.back().w) * double(dropped_.back().h), [&] { dropped_.pop_back(); })) {
    }
    // Art of scenes left behind goes after a while, so memory follows what is shown.
    if (frame_ % kKeepFrames == 0) {
        for (auto& [name, entry] : entries_) age(entry);
        std::erase_if(settling_, [&](const auto& s) { return s.second.last + 1 < frame_; });
    }
}

void ArtCache::age(Entry& entry) {
    for (auto s = entry.sizes.begin(); s != entry.sizes.end();) {
        if (frame_ - s->lastUsed > kKeepFrames) {
            retire(*s);
            s = entry.sizes.erase(s);
        } else {
            ++s;
        }
    }
}

void ArtCache::retire(Sized& size) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!size.texture || SDL_QueryTexture(size.texture.get(), &format, &access, &w, &h) != 0) return;
    Idle gone{w, h, std::move(size.texture)};
    // Turned art has its own filtering; flat art and bands are one pixel or made otherwise.
    if (keepIdleTextures && size.pad == 0 && format == textureFormat_ && access == SDL_TEXTUREACCESS_STATIC &&
        w * h >= kIdlePixels) {
        idle_.push_back(std::move(gone));
        if (idle_.size() <= kIdleTextures) return;
        gone = std::move(idle_.front());
        idle_.erase(idle_.begin());
    }
    dropped_.push_back(std::move(gone));
}

SdlPtr<SDL_Texture> ArtCache::idleTexture(int w, int h) {
    for (auto s = idle_.begin(); s != idle_.end(); ++s)
        if (s->w == w && s->h == h) {
            SdlPtr<SDL_Texture> texture = std::move(s->texture);
            idle_.erase(s);
            return texture;
        }
    return {};
}

const ArtCache::Art* ArtCache::upload(std::map<Key, Upload>::iterator it, WorkBudget* budget) {
    const Key& key = it->first;
    Upload& u = it->second;
    SDL_Surface* s = u.raster.surface.get();
    if (!s || s->format->format != textureFormat_) {
        const Art* art = adopt(key, std::move(u.raster));  // a failure, or a format made here
        uploads_.erase(it);
        return art;
    }
    // A repeated band makes a texture of the art's size; any other raster one of its own.
    const int w = u.raster.repeats ? u.raster.w : s->w, h = u.raster.repeats ? u.raster.h : s->h;
    // Every row is written before the art is drawn, so an idle texture's old pixels never show.
    const int access = accessFor(std::get<3>(key));
    if (!u.texture && access == SDL_TEXTUREACCESS_STATIC) u.texture = idleTexture(w, h);
    auto create = [&] { u.texture.reset(SDL_CreateTexture(renderer_, textureFormat_, access, w, h)); };
    if (!u.texture && budget && !budget->run(createRate_, double(w) * double(h), create)) return nullptr;
    if (!u.texture) create();
    if (!u.texture) {
        const Art* art = adopt(key, std::move(u.raster));
        uploads_.erase(it);
        return art;
    }
    while (u.row < h) {
        SDL_Rect band{0, u.row, w, std::min(kBandRows, h - u.row)};
        const int from = u.raster.repeats ? 0 : u.row;
        auto fill = [&] {
            SDL_UpdateTexture(u.texture.get(), &band, static_cast<const Uint8*>(s->pixels) + from * s->pitch, s->pitch);
        };
        if (!budget) fill();
        else if (!budget->run(fillRate_, double(w) * double(band.h), fill)) break;
        u.row += band.h;
    }
    if (u.row < h) return nullptr;
    const Art* art = keep(key, std::move(u.texture), u.raster);
    uploads_.erase(it);
    return art;
}

void ArtCache::finishPending() {
    for (auto& [key, f] : pending_) {
        Raster r = f.get();
        if (!find(entries_[std::get<0>(key)], key)) uploads_.emplace(key, Upload{std::move(r), nullptr, 0});
    }
    pending_.clear();
    while (!uploads_.empty()) upload(uploads_.begin(), nullptr);
}

void ArtCache::clear() {
    for (auto& [key, f] : pending_) f.wait();
    pending_.clear();
    uploads_.clear();
    settling_.clear();
    idle_.clear();
    dropped_.clear();
    for (auto& [name, entry] : entries_) entry.sizes.clear();
}

}  // namespace eng::sdl
