#pragma once
// The render system's painter. Upright and quarter-turned pictures and flat rectangles go
// to the compositor from copies scaled to their size on screen; pictures at other angles are
// mapped back per pixel by the compositor; what is neither (triangles, skewed quads,
// pictures far larger than the target) is drawn by SDL's software renderer into the same
// pixels, after the compositor has drawn what it recorded. Flips y: painter coordinates have
// their origin bottom-left, target rows run from the top. Internal to the render module.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"

namespace engine {

class Compositor;

class SdlPainter final : public Painter {
public:
    explicit SdlPainter(Compositor& compositor);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    /// Draws through `renderer` into its `width` × `height` target (the compositor's too).
    void SetTarget(SDL_Renderer* renderer, int width, int height);
    /// Drops the SDL textures made so far; they belong to the renderer, so this comes before
    /// the renderer is destroyed or replaced.
    void ReleaseTextures();
    /// Counts a drawn frame; SDL textures unused for a while are dropped now and then.
    void NextFrame();
    /// Pictures uploaded to SDL textures so far.
    uint64_t uploads() const { return m_uploads; }

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void DrawQuad(const Texture2D* texture, const Vector2 corners[4], Rect uv, Color color,
                  bool grey) override;
    void DrawTriangles(const Texture2D* texture, std::span<const PaintVertex> vertices,
                       std::span<const int> indices, bool grey) override;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        int w = 0, h = 0;
    };
    SDL_Texture* TextureFor(const Texture2D& t, bool grey);
    bool DrawTurned(const Texture2D& texture, const Vector2 c[4], Rect uv, Color color, bool grey);
    void Geometry(SDL_Texture* t);

    Compositor& m_compositor;
    SDL_Renderer* m_renderer = nullptr;
    int m_width = 0, m_height = 0;
    uint64_t m_frame = 0;
    uint64_t m_uploads = 0;
    std::unordered_map<uint64_t, Entry> m_textures; // for SDL's draws only
    // Kept from draw to draw for their capacity.
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<uint32_t> m_grey;
};

} // namespace engine
