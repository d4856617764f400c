/*
 * Draws four gold bars around the rectangle that DesktopControls reports, asking for it anew on
 * every DrawOverlay call, so the frame holds no position of its own.
 */
#include "shell/FocusFrame.h"

#include "engine/core/Reflection.h"
#include "engine/render/Painter.h"
#include "shell/DesktopControls.h"

void FocusFrame::DrawOverlay(engine::Painter& painter) {
    if (!controls) return;
    auto r = controls->focusRect();
    if (!r) return;
    // For a control at (100, 50) of 200 by 40, the top bar is (96, 46, 208, 4) and the left one
    // (96, 50, 4, 40): the horizontal bars take the corners, so the translucent bars do not
    // overlap there.
    const float t = kThickness;
    const engine::Color gold{1.f, 0.85f, 0.25f, 0.95f};
    // Four bars just outside the control's rectangle.
    const engine::Rect bars[] = {{r->x - t, r->y - t, r->width + 2 * t, t},
                                 {r->x - t, r->y + r->height, r->width + 2 * t, t},
                                 {r->x - t, r->y, t, r->height},
                                 {r->x + r->width, r->y, t, r->height}};
    for (const engine::Rect& b : bars) {
        const engine::Vector2 corners[4] = {
            {b.x, b.y}, {b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}, {b.x + b.width, b.y}};
        painter.DrawQuad(nullptr, corners, engine::Rect{0, 0, 1, 1}, gold, false);
    }
}

void FocusFrame::Reflect(engine::TypeBuilder<FocusFrame>& t) {
    OverlayRenderer::Reflect(t);
}
