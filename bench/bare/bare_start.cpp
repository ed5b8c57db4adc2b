// The bare program the game's start is measured against: SDL opens a 1280x720 window on
// the renderer SDL_RENDER_DRIVER names, clears it, presents one frame, says so on standard
// error and quits. It links SDL2 alone, so what it loads is what any SDL program loads.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 140, 204, 242, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::fputs("first frame drawn\n", stderr);
    SDL_Quit();
    return 0;
}
