#pragma once
#include <SDL.h>

#include <filesystem>
#include <vector>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/picture_cache.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace eng::sdl {

// Turns a frame's DrawList into pixels on one SDL renderer, through the camera: black
// letterbox bars, the background inside the view, then every item in list order, all
// clipped to the view but a backdrop drawn beyond it (which leaves no black bars).
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log, std::filesystem::path fontFile = {});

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
    void drawSprite(const eng::DrawItem& item, size_t index, const eng::Camera& camera);
    void drawShape(const eng::DrawItem& item, const eng::Camera& camera);
    void drawText(const eng::DrawItem& item, const eng::Camera& camera);

    SDL_Renderer* renderer_;
    ArtCache art_;
    PictureCache pictures_;
    TextCache text_;
    std::vector<bool> hidden_;
    std::vector<SDL_Rect> covers_;
    FrameStats stats_;
};

}  // namespace eng::sdl
