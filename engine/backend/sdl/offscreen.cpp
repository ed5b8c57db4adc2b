/*
 * Draws a draw list into an in-memory surface through a short-lived Canvas and saves it as a PNG;
 * a surface, renderer or save that fails is logged with SDL's error text and returns false.
 */
#include "engine/backend/sdl/offscreen.h"

#include "engine/backend/sdl/canvas.h"
#include "engine/backend/sdl/png_file.h"
#include "engine/backend/sdl/sdl_ptr.h"

namespace eng::sdl {

bool renderToPng(const eng::DrawList& list, eng::Camera camera, int w, int h, const std::filesystem::path& artDir,
                 const std::filesystem::path& out, LogFn log, const std::filesystem::path& fontFile) {
    auto fail = [&](const std::string& what) {
        if (log) log(what + ": " + SDL_GetError());
        return false;
    };
    SdlPtr<SDL_Surface> target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) return fail("offscreen frame cannot be made");
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) return fail("software renderer cannot start");
    camera.setScreenSize(w, h);
    {
        Canvas canvas(renderer.get(), artDir, log, fontFile);
        canvas.draw(list, camera);
        // SDL may queue render commands, so without this flush the surface could be saved before
        // the last draws reach its pixels.
        SDL_RenderFlush(renderer.get());
    }
    if (!savePng(target.get(), out)) return fail("screenshot " + out.string() + " cannot be saved");
    return true;
}

}  // namespace eng::sdl
