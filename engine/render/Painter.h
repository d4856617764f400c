#pragma once
// The drawing surface handed to renderers and canvases. Coordinates are target pixels with
// the origin at the bottom-left (like screen points); colours multiply the texture.
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

struct PaintVertex {
    Vector2 position; // target pixels, origin bottom-left
    Color color;
    Vector2 uv; // 0..1, v up
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// A quad given by its corners (bottom-left, top-left, top-right, bottom-right) showing
    /// the `uv` part of `texture` (nullptr: flat colour). `grey` draws it desaturated.
    virtual void DrawQuad(const Texture2D* texture, const Vector2 corners[4], Rect uv, Color color,
                          bool grey) = 0;
    /// Triangles (three indices each) for shapes quads cannot give (radial fills).
    virtual void DrawTriangles(const Texture2D* texture, std::span<const PaintVertex> vertices,
                               std::span<const int> indices, bool grey) = 0;
};

} // namespace engine
