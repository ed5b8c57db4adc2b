#pragma once
#include <filesystem>

#include "engine/backend/sdl/log_fn.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace eng::sdl {

// Draws one frame with SDL's software renderer into a w x h PNG. Needs no video driver,
// so headless runs and tests can take screenshots. False, with the reason logged, on failure.
bool renderToPng(const eng::DrawList& list, eng::Camera camera, int w, int h, const std::filesystem::path& artDir,
                 const std::filesystem::path& out, LogFn log, const std::filesystem::path& fontFile = {});

}  // namespace eng::sdl
