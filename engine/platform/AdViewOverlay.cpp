/*
 * Draws the simulated ad plugin's banners and full-screen ad as flat coloured quads with a text
 * label. DrawOverlay asks AdPluginSim for its current views on each call, so the component keeps
 * no ad state of its own, only rasterized labels. EnsureExists must have made the component first,
 * and it may be called from any thread.
 */
#include "engine/platform/AdViewOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdPluginSim.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr Color kBannerColor{0.98f, 0.96f, 0.88f, 1.f};
constexpr Color kBannerEdge{0.85f, 0.55f, 0.1f, 1.f};
constexpr Color kScreenColor{0.05f, 0.06f, 0.1f, 0.94f};
constexpr Color kCardColor{0.95f, 0.6f, 0.12f, 1.f};
constexpr Color kInk{0.2f, 0.15f, 0.1f, 1.f};

void Fill(Painter& p, float x, float y, float w, float h, Color c) {
    Vector2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    p.DrawQuad(nullptr, corners, Rect{0, 0, 1, 1}, c, false);
}

// Centres by the image's text size but draws the quad at the texture's size, so texels map one to
// one onto pixels. Rounding the corner to whole pixels keeps the glyphs sharp.
void Picture(Painter& p, const TextImage& img, float cx, float cy) {
    if (!img.texture) return;
    const float w = float(img.texture->width()), h = float(img.texture->height());
    const float x = std::round(cx - float(img.width) / 2), y = std::round(cy - float(img.height) / 2);
    Vector2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    p.DrawQuad(img.texture.get(), corners, Rect{0, 0, 1, 1}, Color::White(), false);
}

std::string ScreenAdTitle(const AdPluginSim::ScreenAd& ad) {
    if (ad.kind == "RewardVideoAd") return "激励视频广告\nRewarded video ad";
    return ad.fullScreenVideo ? "全屏视频插屏广告\nFull-screen video ad" : "插屏广告\nInterstitial ad";
}

} // namespace

void AdViewOverlay::EnsureExists() {
    if (!Engine::HasCurrent()) return;
    if (!MainThread::IsMainThread()) {
        // The posted call repeats both checks on the main thread, so an engine that has ended
        // meanwhile is noticed, and of several queued requests only the first creates an object.
        MainThread::Post([] { EnsureExists(); });
        return;
    }
    Engine& e = Engine::Current();
    if (!e.FindObjectsOfType<AdViewOverlay>(true).empty()) return;
    GameObject* go = e.CreateObject(kObjectName, e.scenes().dontDestroyScene(), false);
    go->AddComponent<AdViewOverlay>();
}

int AdViewOverlay::visibleBanners() const {
    // Kept in a local because each call returns a new vector; begin and end must come from the
    // same one.
    auto views = AdPluginSim::placedViews();
    return int(std::count_if(views.begin(), views.end(), [](const auto& v) { return v.visible; }));
}

std::string AdViewOverlay::screenAdKind() const {
    auto ad = AdPluginSim::screenAd();
    return ad ? ad->kind : std::string();
}

std::shared_ptr<TextImage> AdViewOverlay::Label(const std::string& text, int pixelSize, float wrap) {
    for (const CachedLabel& l : m_labels)
        if (l.text == text && l.pixelSize == pixelSize) return l.image;
    TextStyle style;
    style.pixelSize = pixelSize;
    style.color = kInk;
    style.alignment = TextAnchor::UpperCenter;
    style.wrapWidth = wrap;
    style.richText = false;
    auto image = TextRasterizer::Rasterize(text, style);
    // Holds at most eight labels and drops the one added first. Callers share ownership, so an
    // image still in use survives its removal.
    if (m_labels.size() >= 8) m_labels.erase(m_labels.begin());
    m_labels.push_back({text, pixelSize, image});
    return image;
}

void AdViewOverlay::DrawOverlay(Painter& painter) {
    const float sw = float(painter.width()), sh = float(painter.height());
    // On a 1080 x 1920 screen dp is 2.88, so a 375 x 60 banner becomes 1080 x 172.8 pixels with a
    // 4 pixel edge and a 55 pixel label.
    const float dp = std::min(sw, sh) / 375.f;

    for (const AdPluginSim::PlacedView& v : AdPluginSim::placedViews()) {
        if (!v.visible) continue;
        const float w = std::min(sw, float(v.width) * dp), h = float(v.height) * dp;
        const float x = std::round((sw - w) / 2), y = 0, edge = std::max(1.f, std::round(dp * 1.5f));
        Fill(painter, x, y, w, h, kBannerEdge);
        Fill(painter, x + edge, y + edge, w - 2 * edge, h - 2 * edge, kBannerColor);
        auto label = Label("广告 Ad  ·  " + v.posId, std::max(10, int(std::lround(h * 0.32f))), w * 0.9f);
        Picture(painter, *label, sw / 2, h / 2);
    }

    // Comes after the banners so that the full-screen ad covers them.
    if (auto ad = AdPluginSim::screenAd()) {
        Fill(painter, 0, 0, sw, sh, kScreenColor);
        const float cw = std::min(sw * 0.8f, 300 * dp), ch = std::min(sh * 0.6f, 200 * dp);
        Fill(painter, std::round((sw - cw) / 2), std::round((sh - ch) / 2), cw, ch, kCardColor);
        auto label = Label(ScreenAdTitle(*ad), std::max(12, int(std::lround(ch * 0.12f))), cw * 0.9f);
        Picture(painter, *label, sw / 2, sh / 2);
    }
}

void AdViewOverlay::Reflect(TypeBuilder<AdViewOverlay>& t) {
    OverlayRenderer::Reflect(t);
    t.Getter("visibleBanners", &AdViewOverlay::visibleBanners);
    t.Getter("screenAdKind", &AdViewOverlay::screenAdKind);
}

} // namespace engine
