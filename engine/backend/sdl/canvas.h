#pragma once
#include <SDL.h>

#include <filesystem>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace eng::sdl {

// Turns a frame's DrawList into pixels on one SDL renderer, through the camera: black
// letterbox bars, the background inside the view, then every item in list order, all
// clipped to the view.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, std::filesystem::path artDir, LogFn log,
           std::filesystem::path fontFile = {});

    void draw(const eng::DrawList& list, const eng::Camera& camera);
    // Textures must be remade after a resize (new sizes) or a lost render device.
    void clearCaches();

private:
    void drawSprite(const eng::DrawItem& item, const eng::Camera& camera);
    void drawShape(const eng::DrawItem& item, const eng::Camera& camera);
    void drawText(const eng::DrawItem& item, const eng::Camera& camera);

    SDL_Renderer* renderer_;
    ArtCache art_;
    TextCache text_;
};

}  // namespace eng::sdl
