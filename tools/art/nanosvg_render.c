/* Renders SVG files the way the game does (SDL_image's nanosvg) into PNG previews.
   Build: gcc -O2 nanosvg_render.c -o /tmp/nanosvg_render $(pkg-config --cflags --libs sdl2 SDL2_image)
   Use:   /tmp/nanosvg_render in.svg out.png [in2.svg out2.png ...] */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        fprintf(stderr, "usage: %s in.svg out.png [...]\n", argv[0]);
        return 2;
    }
    int failed = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) {
            fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
            failed = 1;
            continue;
        }
        if (IMG_SavePNG(s, argv[i + 1]) != 0) {
            fprintf(stderr, "%s: %s\n", argv[i + 1], IMG_GetError());
            failed = 1;
        }
        SDL_FreeSurface(s);
    }
    return failed;
}
