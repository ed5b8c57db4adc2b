#pragma once
#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/backend/sdl/sdl_ptr.h"

namespace eng::sdl {

// Turned copies of art on SDL's software renderer. SDL turns a copy by making new surfaces
// for it every time, scaling the art to the box first when their sizes differ and then
// turning every pixel of the turned box through a filter (a wheel of 121 pixels: half a
// millisecond a copy). Here the turn is worked out straight from the art's own pixels into
// a texture of the turned box, filtered the way SDL filters it, and blended in as SDL would
// blend its own: the same pixels, a fraction of the work. The texture lives as SDL's
// surfaces do, for its copy, and no longer than the frame: the next copy of the same art at
// the same turn (the other wheel of a car) draws it again, any other makes its own. So what
// is held at once is less than what SDL makes for one copy.
class TurnedCopies {
public:
    // The largest texture made; a copy that needs more is left to SDL.
    static constexpr size_t kMaxBytes = 8u << 20;

    explicit TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Draws `art`, a streaming texture (SDL's software renderer lets its pixels be read in
    // place) of art `name`, turned `angle` degrees clockwise about `pivot` with the box of
    // its own size at `at`, optionally flipped left to right first, with the texture's
    // colour, alpha and blend mode: what SDL_RenderCopyEx would draw at that box. False,
    // having drawn nothing, where SDL must draw it.
    bool draw(SDL_Texture* art, std::string_view name, SDL_Point at, double angle, SDL_FPoint pivot, bool flipX);
    // Lets go of the last copy's texture (call when the frame's copies are done).
    void clear() { kept_ = {}; }
    // The bytes of the pixels held now.
    size_t bytes() const { return kept_.texture ? size_t(kept_.box.w) * size_t(kept_.box.h) * 4 : 0; }

    // The box the turned art covers, relative to its box's top left, as SDL works it out.
    static SDL_Rect turnedBox(int w, int h, double angle, SDL_FPoint pivot);

private:
    struct Kept {
        SdlPtr<SDL_Texture> texture;
        Uint32 format = 0;
        SDL_Rect box{};  // the turned box, relative to the art's box: the texture's size
        // What it holds: the art and its turn.
        std::string name;
        int artW = 0, artH = 0;
        double angle = 0;
        SDL_FPoint pivot{};
        bool flipX = false;
    };
    // Fills `kept` with the turned pixels of `art`; false if a texture cannot be read or written.
    static bool turn(SDL_Texture* art, int w, int h, Kept& kept);

    SDL_Renderer* renderer_;
    Kept kept_;
};

}  // namespace eng::sdl
