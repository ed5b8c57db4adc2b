#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>

namespace eng::sdl {

// Fills `rows` rows from row `y` on into `pixels` (RGBA32, `pitch` bytes a row); false if
// they cannot be read.
using PngRows = std::function<bool(int y, int rows, void* pixels, int pitch)>;

// Saves a w x h picture as a PNG, asking `read` for a band of rows at a time, so a
// screenful is never held twice; false (SDL_GetError says why) unless every byte reached
// the file, a full disk included: the write is only done once the file has been closed.
bool savePng(int w, int h, const PngRows& read, const std::filesystem::path& file);

// The same for a whole surface.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace eng::sdl
