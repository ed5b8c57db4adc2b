// Rasterises the game's SVG icon to one PNG size for the desktop's icon theme, at build time.
// usage: make_icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "make_icon: bad size %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon || IMG_SavePNG(icon, argv[3]) != 0) {
        std::fprintf(stderr, "make_icon: %s -> %s: %s\n", argv[1], argv[3], SDL_GetError());
        if (icon) SDL_FreeSurface(icon);
        return 1;
    }
    SDL_FreeSurface(icon);
    return 0;
}
