#pragma once
#include <SDL.h>

#include <filesystem>

namespace eng::sdl {

// Saves `surface` as a PNG; false (SDL_GetError says why) unless every byte reached the
// file, a full disk included: the write is only done once the file has been closed.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace eng::sdl
