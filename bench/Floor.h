#pragma once
// The yardstick of the drawn-frame benchmarks: a bare SDL2 frame on the game's renderer path
// (SDL's software renderer into an ARGB8888 picture of the screen's size): clear, 50 textured
// quads with alpha (a 64 × 64 picture drawn at its own size, spread over the screen), present.
// Benchmarks draw one of these beside each of their own frames, so both see the same load,
// and report `floor_us` (median of the floor's frames) and `ratio` (their median over it).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

class Floor {
public:
    static constexpr int kQuads = 50;

    Floor(int width, int height)
        : m_w(width)
        , m_h(height) {
        m_target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (m_target) m_renderer = SDL_CreateSoftwareRenderer(m_target);
        if (!m_renderer) return;
        std::vector<Uint32> px(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // A round piece with a soft rim, like an ore picture.
                const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
                const Uint32 a = Uint32(std::clamp(32.f - d, 0.f, 1.f) * 255.f);
                px[size_t(y * 64 + x)] = a << 24 | Uint32(120 + x) << 16 | Uint32(90 + y) << 8 | 60u;
            }
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (!m_texture) return;
        SDL_UpdateTexture(m_texture, nullptr, px.data(), 64 * 4);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    }
    ~Floor() {
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_target) SDL_FreeSurface(m_target);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    bool ok() const { return m_texture != nullptr; }

    /// One frame; returns its time in microseconds.
    double Frame() {
        auto t0 = std::chrono::steady_clock::now();
        Draw(m_renderer, m_w, m_h, m_texture, m_frame++);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        m_samples.push_back(us);
        return us;
    }

    /// Median of the frames drawn so far.
    double MedianUs() const {
        if (m_samples.empty()) return 0;
        std::vector<double> v = m_samples;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    /// The frame itself, shared with the stand-alone floor program.
    static void Draw(SDL_Renderer* r, int w, int h, SDL_Texture* t, int frame) {
        SDL_SetRenderDrawColor(r, 40, 58, 85, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < kQuads; ++i) {
            // Spread over the screen, drifting a little each frame.
            const int x =
                int((unsigned(i) * 2654435761u + unsigned(frame) * 3u) % unsigned(std::max(1, w - 64)));
            const int y = int((unsigned(i) * 40503u + unsigned(frame)) % unsigned(std::max(1, h - 64)));
            SDL_Rect d{x, y, 64, 64};
            SDL_RenderCopy(r, t, nullptr, &d);
        }
        SDL_RenderPresent(r);
    }

private:
    int m_w, m_h;
    int m_frame = 0;
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::vector<double> m_samples;
};

} // namespace bench
