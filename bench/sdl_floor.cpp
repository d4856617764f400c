// The bare SDL2 program the start-up and memory figures are compared with: it starts, draws
// N frames of the floor (see Floor.h) and exits.
//     sdl_floor [--headless] [--frames N] [--size W H]
// Headless it draws into a picture of the screen's size only; otherwise it opens a window and
// presents each frame as the game does (the picture copied to the window's surface).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Floor.h"

int main(int argc, char** argv) {
    bool headless = false;
    int frames = 1, w = 1334, h = 750;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless"))
            headless = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 2 < argc)
            w = std::atoi(argv[++i]), h = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: sdl_floor [--headless] [--frames N] [--size W H]\n");
            return 2;
        }
    }
    SDL_Window* window = nullptr;
    if (!headless) {
        // As the game: the window's surface in memory, no GL context behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
            return 1;
        }
        window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
        if (!window || !SDL_GetWindowSurface(window)) {
            std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
            return 1;
        }
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(art, nullptr, 0xc0a05030u);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, art);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (int f = 0; f < frames; ++f) {
        bench::Floor::Draw(renderer, w, h, texture, f);
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(frame, nullptr, surface, nullptr);
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(art);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
