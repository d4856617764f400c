#pragma once
// Where the stand-in ad network's views appear: placed, visible banners (375 x 60 dp,
// bottom centre, a dp being 1/375 of the screen's short side) and the full-screen ad while
// one is shown. Drawn over every canvas, under the toasts. The ad-view manager creates one,
// on an object kept across scene loads, when it first places a view.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OverlayRenderer.h"

namespace engine {

struct TextImage;

class AdViewOverlay : public OverlayRenderer {
public:
    static constexpr const char* kObjectName = "AdViewOverlay";
    static constexpr int kOverlayOrder = (1 << 20) - 1;

    /// Makes the overlay object unless one is alive; from another thread it is made on the
    /// main thread. Nothing without an engine.
    static void EnsureExists();

    /// Banners on screen now.
    int visibleBanners() const;
    /// "RewardVideoAd" / "UnifiedInterstitialAd" while a full-screen ad is shown, else empty.
    std::string screenAdKind() const;

    int overlayOrder() const override { return kOverlayOrder; }
    void DrawOverlay(Painter& painter) override;

    static void Reflect(TypeBuilder<AdViewOverlay>& t);

private:
    std::shared_ptr<TextImage> Label(const std::string& text, int pixelSize, float wrap);

    struct CachedLabel {
        std::string text;
        int pixelSize = 0;
        std::shared_ptr<TextImage> image;
    };
    std::vector<CachedLabel> m_labels;
};

} // namespace engine
