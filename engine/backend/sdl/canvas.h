#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/picture_cache.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/backend/sdl/turned_copies.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace eng::sdl {

// Turns a frame's DrawList into pixels on one SDL renderer, through the camera: black
// letterbox bars, the background inside the view, then every item in list order, all
// clipped to the view but a backdrop drawn beyond it (which leaves no black bars).
class Canvas {
public:
    // `surfaceFormat` is the pixel format of the surface a software renderer without a
    // window draws on (screenshots, tests).
    Canvas(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log, std::filesystem::path fontFile = {},
           Uint32 surfaceFormat = SDL_PIXELFORMAT_RGBA32);

    // What does not move at the bottom of the list (the clear, backdrops, furniture) is
    // composed into one screen-sized texture once it has stood still for a few frames and
    // copied whole while it stays as it is, so a steady frame is one full-screen copy and
    // what moves. Off, every item is drawn every frame (the same pixels).
    bool stillLayer = true;
    // On OpenGL, art copied texel for texel is read without filtering and only where it
    // has pixels (ArtSpans): on a CPU rasteriser (llvmpipe) filtering and transparent
    // pixels are most of a frame. On, every copy is filtered and whole (the same pixels).
    bool filterEveryCopy = false;
    // New sizes of art at hand are made on worker threads, the nearest size drawn meanwhile
    // (ArtCache::makeAside): the window's frames never wait for a raster.
    void makeArtAside(bool on) { art_.makeAside = on; }
    // Starts a frame's budget of `ms` of this thread's time for making textures and setting
    // text ahead, shared by every draw() and prepare() until the next call. A canvas whose
    // owner never calls it gives each of them ArtCache::kUploadMs of its own.
    void beginFrame(double ms);

    void draw(const eng::DrawList& list, const eng::Camera& camera);
    // Starts rasterising, on worker threads, the art the list would draw; true once all of
    // it is ready, so drawing the list rasterises nothing. Call again each frame until then.
    bool prepare(const eng::DrawList& list, const eng::Camera& camera);
    // Waits for the art being made on worker threads (benchmarks and tests that need the
    // next frame to find it).
    void finishArt() { art_.finishPending(); }
    // What the last draw() copied: sprite copies, how many of them SDL had to scale (drawn
    // at another size than their texture's) and how many it turned.
    struct FrameStats {
        int copies = 0, scaled = 0, rotated = 0;
        size_t layered = 0;  // items drawn by copying the still layer
        std::vector<size_t> scaledItems;  // the list indices of the scaled copies
    };
    const FrameStats& stats() const { return stats_; }
    // Textures must be remade after a resize (new sizes) or a lost render device.
    void clearCaches();

private:
    // Marks in hidden_ what need not be drawn; collects the opaque boxes in covers_. Only
    // art that is ready counts as a cover unless `rasterise`.
    void cull(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view, bool rasterise);
    // Whether an opaque backdrop drawn beyond the view hides the whole window (after cull).
    bool backdropCoversWindow(const eng::DrawList& list, const eng::Camera& camera);
    std::vector<ArtCache::Wanted> artOf(const eng::DrawList& list, const eng::Camera& camera);
    // The clear and fills under every item.
    void drawBase(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view);
    // The items that are not hidden, in order; with `layered`, only those whose flag there
    // is `inLayer`.
    void drawItems(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view,
                   const std::vector<bool>* layered, bool inLayer);
    // The size an item's art is rasterised at: its drawn size, but at most kOversize times
    // the window's on each axis.
    static eng::Vec2 rasterSize(const eng::DrawItem& item, const eng::Camera& camera);
    // The screen box an item can touch, at its turn or at any turn it could take.
    SDL_FRect boxOf(const eng::DrawItem& item, const eng::Camera& camera, bool anyTurn);
    // What drawing an item in its screen box `box` costs where that shows, in copies of an
    // opaque pixel.
    double drawCost(const eng::DrawItem& item, size_t index, const SDL_FRect& box, const SDL_Rect& view);
    // Composes the still layer if it must be; the number of items it holds this frame, 0 for
    // none (every item is then drawn).
    size_t composeStillLayer(const eng::DrawList& list, const eng::Camera& camera, const SDL_Rect& view);
    void drawSprite(const eng::DrawItem& item, size_t index, const eng::Camera& camera);
    void drawShape(const eng::DrawItem& item, const eng::Camera& camera);
    void drawText(const eng::DrawItem& item, const eng::Camera& camera);
    // Sets how the next copy of `texture` samples it: a copy texel for texel reads each
    // texel as it is, which on llvmpipe costs about half of filtering it; any other copy is
    // filtered.
    void sampleFor(SDL_Texture* texture, bool texelForTexel);
    // Copies the part `src` of art texel for texel to `dst` (the same size), only its runs
    // that show, as one list of quads.
    void copyRuns(SDL_Texture* texture, const ArtCache::Art& art, const SDL_Rect& src, const SDL_Rect& dst, bool flipX,
                  SDL_Color color);
    // Draws whole turned art with its border in `dst` through turned_ (software only): at
    // the raster's own size when the box is within a pixel of it, as square copies are.
    // False where SDL must turn it.
    bool drawTurned(const eng::DrawItem& item, const ArtCache::Art& art, const SDL_FRect& dst, double angle,
                    SDL_RendererFlip flip);

    SDL_Renderer* renderer_;
    bool opengl_ = false;
    ArtCache art_;
    PictureCache pictures_;
    TextCache text_;
    TurnedCopies turned_;
    bool software_ = false;
    WorkBudget budget_;
    CostRate textRate_{3e-3};  // ms a character a pixel of line height
    std::vector<bool> hidden_;
    std::vector<SDL_Rect> covers_;
    std::vector<const ArtCache::Art*> arts_;  // this frame's art of each sprite that shows
    FrameStats stats_;
    // An item is still once it has looked the same for this many frames.
    static constexpr unsigned kStillFrames = 2;
    static constexpr float kOversize = 1.5f;
    // A layer that stands is composed again with more items after this many frames at least.
    static constexpr unsigned kRecomposeFrames = 10;
    std::vector<uint64_t> looks_, lastLooks_;  // each item's look this and last frame, the clear first
    std::vector<unsigned> sameFor_;            // frames each has looked the same
    std::vector<bool> could_;                  // what could be layered this frame
    std::vector<SDL_FRect> outside_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SdlPtr<SDL_Texture> layer_;
    int layerW_ = 0, layerH_ = 0;
    Uint32 layerFormat_ = SDL_PIXELFORMAT_ARGB8888;
    // What the layer holds: how many items, which, the looks and boxes they had.
    size_t layerItems_ = 0;
    unsigned layerAge_ = 0;  // frames since it was composed
    std::vector<bool> inLayer_;
    std::vector<uint64_t> layerLooks_;
    std::vector<SDL_FRect> layerBoxes_;
};

}  // namespace eng::sdl
