/*
 * Shows queued messages one at a time as fading text on a rounded pill. Push queues a text and
 * starts it if nothing is showing, Advance ages the current toast and moves on to the next, and
 * Draw paints it. Draw makes the text and pill textures when they are first needed and keeps them
 * until the toast or the pixel size changes. The members take no lock, so calls must not overlap
 * between threads.
 */
#include "engine/platform/ToastBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/AndroidSim.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr Color kPillColor{0.2f, 0.2f, 0.2f, 0.9f};
constexpr float kFadeIn = 0.15f;
constexpr float kFadeOut = 0.25f;

// A rounded rectangle, its edge smoothed over one pixel.
std::shared_ptr<Texture2D> MakePill(int width, int height, float radius) {
    auto tex = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // (cx, cy) is the nearest point of the rectangle inset by the radius. Beside a
            // straight edge it differs from the pixel on one axis, in a corner on both, which
            // rounds the corner.
            float cx = std::clamp(px, radius, float(width) - radius);
            float cy = std::clamp(py, radius, float(height) - radius);
            float outside = std::hypot(px - cx, py - cy) - radius;
            // Half a pixel inside the edge gives 1, on the edge 0.5, half a pixel outside 0.
            float coverage = std::clamp(0.5f - outside, 0.f, 1.f);
            if (coverage > 0)
                tex->SetPixel(x, y, Color{kPillColor.r, kPillColor.g, kPillColor.b, kPillColor.a * coverage});
        }
    tex->Apply();
    return tex;
}

void Quad(Painter& p, const Texture2D* tex, float x, float y, float w, float h, float alpha) {
    Vector2 c[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    p.DrawQuad(tex, c, Rect{0, 0, 1, 1}, Color{1, 1, 1, alpha}, false);
}

} // namespace

ToastBoard& ToastBoard::Instance() {
    static ToastBoard board;
    return board;
}

void ToastBoard::Push(std::string text, bool longDuration) {
    // The toast on show has already left the queue, so it does not count towards the limit.
    if (m_waiting.size() >= kMaxWaiting) {
        Log::EngineF(LogLevel::Warning, "android", "too many toasts waiting; dropped \"{}\"", text);
        return;
    }
    m_waiting.push_back(
        {std::move(text), longDuration ? AndroidSim::kLongToastSeconds : AndroidSim::kShortToastSeconds});
    if (!m_current) Next();
}

void ToastBoard::Advance(float seconds) {
    if (!m_current) return;
    m_current->elapsed += seconds;
    // At most one toast ends per call, and time beyond its duration is not carried over to the
    // next.
    if (m_current->elapsed >= m_current->duration) Next();
}

std::string ToastBoard::current() const {
    return m_current ? m_current->text : std::string();
}

void ToastBoard::Clear() {
    m_waiting.clear();
    m_current.reset();
    m_text.reset();
    m_pill.reset();
}

void ToastBoard::Next() {
    // The cached textures belong to the old text and must go with it, or Draw would show them for
    // the next toast.
    m_current.reset();
    m_text.reset();
    m_pill.reset();
    if (m_waiting.empty()) return;
    m_current = std::make_unique<Toast>(std::move(m_waiting.front()));
    m_waiting.pop_front();
}

float ToastBoard::Alpha() const {
    float in = m_current->elapsed / kFadeIn;
    float out = (m_current->duration - m_current->elapsed) / kFadeOut;
    return std::clamp(std::min(in, out), 0.f, 1.f);
}

void ToastBoard::Draw(Painter& painter) {
    if (!m_current || m_current->text.empty()) return;
    const float w = float(painter.width()), h = float(painter.height());
    // 3.6% of the height, but at least 12: a height of 1080 gives 38.88, rounded to 39.
    const int pixelSize = std::max(12, int(std::lround(h * 0.036f)));
    if (!m_text || pixelSize != m_pixelSize) {
        TextStyle style;
        style.pixelSize = pixelSize;
        style.color = Color::White();
        style.alignment = TextAnchor::UpperCenter;
        style.wrapWidth = w * 0.7f;
        style.richText = false;
        m_text = TextRasterizer::Rasterize(m_current->text, style);
        m_pixelSize = pixelSize;
        // The pill is sized from the text, so new text needs a new pill.
        m_pill.reset();
    }
    if (!m_text->texture) return;
    const float padX = float(pixelSize) * 1.1f, padY = float(pixelSize) * 0.6f;
    const int pillW = int(std::ceil(float(m_text->width) + 2 * padX));
    const int pillH = int(std::ceil(float(m_text->height) + 2 * padY));
    // Half the height caps the radius, so the vertical clamp bounds in MakePill stay in order.
    // With pixel size 20 and text 24 high, pillH is 48 and the radius min(24, 30) = 24, giving
    // half-circle ends.
    if (!m_pill) m_pill = MakePill(pillW, pillH, std::min(float(pillH) / 2, float(pixelSize) * 1.5f));

    const float alpha = Alpha();
    const float x = std::round((w - float(pillW)) / 2), y = std::round(h * 0.12f);
    // The pill is drawn before the text that lies on it, and both take the same alpha so that they
    // fade together.
    Quad(painter, m_pill.get(), x, y, float(pillW), float(pillH), alpha);
    const Texture2D& t = *m_text->texture;
    Quad(painter, &t, x + padX, y + padY, float(t.width()), float(m_text->height), alpha);
}

} // namespace engine
