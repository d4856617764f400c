/*
 * Forwards the component's settings, records and operations to the process-wide AndroidSim and
 * keeps no copy here, so a value changed elsewhere shows up on the next read. Toasts take two
 * routes: ShowToast hands the request to AndroidSim, while the text on screen, its ageing and its
 * painting come from ToastBoard. Update advances that board and DrawOverlay paints it.
 */
#include "engine/platform/AndroidSimulator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/ToastBoard.h"

namespace engine {
std::string AndroidSimulator::channel() const {
    return AndroidSim::channel();
}
void AndroidSimulator::SetChannel(std::string name) {
    AndroidSim::SetChannel(std::move(name));
}
bool AndroidSimulator::reportsChannel() const {
    return AndroidSim::reportsChannel();
}
void AndroidSimulator::SetReportsChannel(bool reports) {
    AndroidSim::SetReportsChannel(reports);
}
std::vector<std::string> AndroidSimulator::toasts() const {
    return AndroidSim::toasts();
}
std::vector<std::string> AndroidSimulator::sharedTexts() const {
    return AndroidSim::sharedTexts();
}
std::vector<std::string> AndroidSimulator::openedOnPavo() const {
    return AndroidSim::openedOnPavo();
}
std::map<std::string, std::string> AndroidSimulator::values() const {
    return AndroidSim::settings();
}
void AndroidSimulator::SetValues(std::map<std::string, std::string> values) {
    AndroidSim::SetSettings(std::move(values));
}
std::string AndroidSimulator::currentToast() const {
    return ToastBoard::Instance().current();
}

void AndroidSimulator::ShowToast(std::string text, bool longDuration) {
    AndroidSim::ShowToast(text, longDuration);
}
void AndroidSimulator::ClearRecords() {
    AndroidSim::ClearRecords();
}

void AndroidSimulator::Update() {
    // Unscaled time lets a toast run out at its normal pace even when the game's time scale is
    // slowed or zero.
    ToastBoard::Instance().Advance(Time::unscaledDeltaTime());
}

void AndroidSimulator::DrawOverlay(Painter& painter) {
    ToastBoard::Instance().Draw(painter);
}

void AndroidSimulator::Reflect(TypeBuilder<AndroidSimulator>& t) {
    // The base registers its own members first, then this type adds to them. The settings are
    // read-write and marked kState; the records and the current toast are getters, so they change
    // through the ShowToast and ClearRecords operations instead.
    OverlayRenderer::Reflect(t);
    t.Property("channel", &AndroidSimulator::channel, &AndroidSimulator::SetChannel, kState);
    t.Property("reportsChannel", &AndroidSimulator::reportsChannel, &AndroidSimulator::SetReportsChannel,
               kState);
    t.Getter("toasts", &AndroidSimulator::toasts);
    t.Getter("sharedTexts", &AndroidSimulator::sharedTexts);
    t.Getter("openedOnPavo", &AndroidSimulator::openedOnPavo);
    t.Property("values", &AndroidSimulator::values, &AndroidSimulator::SetValues, kState);
    t.Getter("currentToast", &AndroidSimulator::currentToast);
    t.Op("ShowToast", &AndroidSimulator::ShowToast);
    t.Op("ClearRecords", &AndroidSimulator::ClearRecords);
}

} // namespace engine
