#pragma once
// The simulated Android side as a scene component, for the automation driver (`get`/`set`
// AndroidSimulator.channel, .toasts, .values[...]) and for drawing the toasts: a rounded
// dark pill with white text near the bottom of the screen, over everything else. The
// engine creates one, on an object kept across scene loads, when running as Android.
// Its fields read and write the process-wide state of AndroidSim.
#include <map>
#include <string>
#include <vector>

#include "engine/render/OverlayRenderer.h"

namespace engine {

class AndroidSimulator : public OverlayRenderer {
public:
    static constexpr const char* kObjectName = "AndroidSimulator";
    /// Above every canvas.
    static constexpr int kOverlayOrder = 1 << 20;

    std::string channel() const;
    void SetChannel(std::string name);
    bool reportsChannel() const;
    void SetReportsChannel(bool reports);
    /// Records, oldest first (read-only; ClearRecords empties them).
    std::vector<std::string> toasts() const;
    std::vector<std::string> sharedTexts() const;
    std::vector<std::string> openedOnPavo() const;
    std::map<std::string, std::string> values() const;
    void SetValues(std::map<std::string, std::string> values);
    /// The text of the toast on screen now, empty when none.
    std::string currentToast() const;

    /// Shows a toast (the driver: `call AndroidSimulator ShowToast "text" false`).
    void ShowToast(std::string text, bool longDuration);
    /// Empties toasts, sharedTexts and openedOnPavo.
    void ClearRecords();

    int overlayOrder() const override { return kOverlayOrder; }
    void DrawOverlay(Painter& painter) override;
    void Update() override;

    static void Reflect(TypeBuilder<AndroidSimulator>& t);
};

} // namespace engine
