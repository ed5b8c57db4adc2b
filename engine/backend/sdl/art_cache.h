#pragma once
#include <SDL.h>

#include <filesystem>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/art_spans.h"
#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/sdl_ptr.h"
#include "engine/backend/sdl/work_budget.h"

namespace eng::sdl {

// Art textures for one renderer. SVG art is rasterised at the pixel size it is drawn, so
// a sprite at rest is a plain copy of its texture; only art whose drawn size keeps
// changing (a pulse, particles) gets sizes in steps, scaled as it is drawn. Bitmaps are
// loaded once. A file that cannot be loaded is reported once and then skipped, so bad
// content never costs a retry every frame.
class ArtCache {
public:
    // Sizes of animating art are rounded up to this step, so a tween reuses textures.
    static constexpr int kStepPx = 16;
    static constexpr int kMaxPx = 4096;
    // A size not drawn for this many frames is dropped.
    static constexpr unsigned kKeepFrames = 120;
    // Of an art's sizes not drawn this frame, the kSpareSizes drawn last are kept, and older
    // ones while all of them come to at most kSpareBytes: a scale tween leaves a size behind
    // at every step, and a fast frame rate would otherwise keep a screenful of them.
    static constexpr size_t kSpareSizes = 2;
    static constexpr size_t kSpareBytes = 256 * 1024;
    // A second new size of one art within this many frames means its size is animating.
    static constexpr unsigned kAnimatingFrames = 30;
    // Art drawn from a stepped size that has kept one size this many frames has come to
    // rest: its own size is made (on a worker thread), so at rest it is an unscaled copy.
    static constexpr unsigned kSettleFrames = 8;
    // Milliseconds of texture uploads of finished prefetches a frame, when no budget is given.
    static constexpr unsigned kUploadMs = 4;
    // Textures of at least this many pixels that are let go are kept for new art of their
    // size (at most kIdleTextures of them, the oldest going first), when keepIdleTextures is on.
    static constexpr int kIdlePixels = 512 * 512;
    static constexpr size_t kIdleTextures = 4;

    struct Art {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;        // every pixel fully opaque: drawn without blending
        bool opaqueInside = false;  // opaque but for a one-pixel rim (which is then filled)
        int pad = 0;                // the transparent border round the art, in pixels
        bool flat = false;          // opaque and one colour throughout: drawn as a filled box,
        SDL_Color colour{};         // of this colour; its texture is then one pixel of it
        ArtSpans spans;             // where see-through art has pixels (none: drawn whole)
    };
    // The border given to art that is drawn turned.
    static constexpr int kTurnedPad = 2;

    ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log);

    // A new size of art drawn in an earlier frame is made on a worker thread, and get()
    // gives the nearest size at hand meanwhile (the window's frames never wait for a
    // raster); off, or for art not drawn before, get() gives the size asked for at once.
    bool makeAside = false;
    // The frame's budget for making textures of finished prefetches, which its owner
    // starts each frame and shares with other work; none: each nextFrame() has kUploadMs.
    WorkBudget* budget = nullptr;
    // Big textures let go are kept and filled again for new art of the same size: on
    // llvmpipe making one costs more than filling it (its memory is mapped and cleared
    // afresh), and letting one go costs again.
    bool keepIdleTextures = false;
    // See-through art notes where it has pixels (Art::spans), for a canvas that draws only those.
    bool findSpans = false;
    // Turned art (art with a border) gets streaming textures, whose pixels SDL's software
    // renderer lets be read in place, for a canvas that turns it itself (TurnedCopies).
    bool readableTurned = false;
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The texture for `name` (relative to the art folder) drawn at about widthPx x heightPx,
    // inside a transparent border of `pad` pixels (of which the texture's size is more), or
    // nullptr if the file is missing or broken. Valid until the next nextFrame() or clear().
    const Art* get(std::string_view name, float widthPx, float heightPx, int pad = 0);

    // The texture if it is ready, without rasterising anything.
    const Art* peek(std::string_view name, float widthPx, float heightPx, int pad = 0);

    struct Wanted {
        std::string name;
        float widthPx, heightPx;
        int pad = 0;
    };
    // Rasterises on worker threads every wanted art that has no texture yet; the textures
    // are made on this thread by later calls. True when all of them are ready now.
    bool prefetch(const std::vector<Wanted>& wanted);
    // Call once per frame: makes the textures of finished prefetches and ages sizes no
    // longer drawn.
    void nextFrame();
    // Waits for the art being made on worker threads and makes its textures.
    void finishPending();
    // Drops every texture (after a resize or a lost render device); failed files stay failed.
    void clear();

    static int stepUp(float px);

private:
    using Key = std::tuple<std::string, int, int, int>;  // name, width, height, border
    // Rows go up to a texture this many at a time.
    static constexpr int kBandRows = 64;
    struct Raster {
        SdlPtr<SDL_Surface> pixels;  // owns the pixels of `surface` when that is a view of them
        SdlPtr<SDL_Surface> surface;
        // The art's size: the surface's, but for a flat raster (one pixel) and one that
        // repeats (one band, repeated down the art).
        int w = 0, h = 0;
        bool repeats = false;
        bool opaque = false, opaqueInside = false, flat = false;
        SDL_Color colour{};
        ArtSpans spans;
        std::string error;
    };
    struct Sized {
        int w, h, pad;
        SdlPtr<SDL_Texture> texture;
        Art art;
        unsigned lastUsed;
    };
    struct Entry {
        bool failed = false;
        std::list<Sized> sizes;  // a list, so an Art stays put while other sizes come and go
        unsigned lastNewSize = 0;
        unsigned firstDrawn = 0;  // the frame get() first gave a size of it, 0 before
    };

    // `format` (0 for none) is the texture format the raster is converted to.
    static Raster rasterise(const std::filesystem::path& artDir, const Key& key, Uint32 format, bool findSpans);
    Key keyFor(std::string_view name, float widthPx, float heightPx, bool animating, int pad) const;
    const Art* get(Entry& entry, std::string_view name, float widthPx, float heightPx, int pad);
    Sized* find(Entry& entry, const Key& key);
    // The size at hand nearest to widthPx x heightPx with that border, if there is one.
    const Art* nearest(Entry& entry, int pad, float widthPx, float heightPx);
    // Whether `work` holds a size of the art `name`.
    template <class Work> static bool making(const Work& work, std::string_view name) {
        auto it = work.lower_bound(Key{std::string(name), 0, 0, 0});
        return it != work.end() && std::get<0>(it->first) == name;
    }
    const Art* adopt(const Key& key, Raster raster);
    // The whole texture of a raster, made here and now.
    SdlPtr<SDL_Texture> textureOf(const Raster& raster, int access);
    // How the texture of art with that border is made.
    int accessFor(int pad) const {
        return pad > 0 && readableTurned ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    }
    // Drops the sizes of `entry` past what kKeepFrames, kSpareSizes and kSpareBytes keep.
    void dropSpares(Entry& entry);
    // Keeps a finished texture as `key`'s size.
    const Art* keep(const Key& key, SdlPtr<SDL_Texture> texture, const Raster& raster);
    // A raster on its way into a texture, a band of rows at a time.
    struct Upload {
        Raster raster;
        SdlPtr<SDL_Texture> texture;
        int row;
    };
    // Makes the texture and uploads rows while `budget` lets it (all at once without one);
    // the art once it is all up.
    const Art* upload(std::map<Key, struct Upload>::iterator it, WorkBudget* budget);
    // Keeps the texture of a size let go as an idle one if it is worth keeping, and
    // otherwise has it freed.
    void retire(Sized& size);
    // Drops the sizes of `entry` not drawn for kKeepFrames.
    void age(Entry& entry);
    // An idle texture of w x h, or none.
    SdlPtr<SDL_Texture> idleTexture(int w, int h);
    bool isSvg(std::string_view name) const;
    // Notes that `exact` was drawn from a stepped size this frame; once it has been for
    // kSettleFrames frames in a row, its own size is made.
    void settle(const Key& exact);

    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    LogFn log_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<Key, std::future<Raster>> pending_;
    std::map<Key, Upload> uploads_;
    struct Idle {
        int w, h;
        SdlPtr<SDL_Texture> texture;
    };
    std::vector<Idle> idle_;     // oldest first
    std::vector<Idle> dropped_;  // let go, to be freed within a frame's budget
    // What making a texture, filling a band of it and freeing one cost a pixel (ms), as
    // measured here.
    CostRate createRate_{3e-6}, fillRate_{2e-6}, freeRate_{1.5e-6};
    Uint32 textureFormat_ = 0;
    struct Settling {
        unsigned since, last;  // frames
    };
    std::map<Key, Settling> settling_;
    unsigned frame_ = 1;
};

}  // namespace eng::sdl
