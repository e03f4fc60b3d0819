// The start-up benchmark's window anchor: a bare SDL window that presents one
// Cairo frame by the path the game's window takes (software renderer on the
// window's own framebuffer, one streaming texture), then exits.
#include <SDL.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>

// Goes from a Cairo image through a locked texture to the window, once, and returns 1 if the
// window, renderer or texture can't be made.
int main()
{
    // Hints are read when the objects they affect are created, so both come before the window,
    // renderer and texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "anchor: SDL video: %s\n", SDL_GetError());
        return 1;
    }
    const int w = 640, h = 960;
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    // Each step yields null if the one before it failed, so the single texture check below covers
    // all three.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "anchor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, w, h);
    // Cairo's ARGB32 and SDL's ARGB8888 are both native-endian 32-bit pixels, so rows can be
    // copied without conversion.
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(frame);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(frame);

    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        const unsigned char* src = cairo_image_surface_get_data(frame);
        int stride = cairo_image_surface_get_stride(frame);
        // Copied row by row because pitch and stride may differ; each row carries 640 * 4 = 2560
        // bytes of pixels.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<unsigned char*>(pixels) + y * pitch, src + y * stride, size_t(w) * 4);
        SDL_UnlockTexture(texture);
    }
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::fputs("well: first frame shown\n", stderr); // the mark the start-up benchmark times
    std::fflush(stderr);
    SDL_Event e;
    // Empties the queue without waiting for new events.
    while (SDL_PollEvent(&e)) {
    }

    cairo_surface_destroy(frame);
    // The texture goes before its renderer, and the renderer before its window.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}
