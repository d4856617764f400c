/*
 * Passes the game's reports to UmengAnalytics, depending on the platform. Away from Android and
 * iOS, level reports become plain log lines, and page and player-level reports are dropped. Events
 * skip that test and are recorded on every platform.
 */
#include "services/UmengSDK.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

bool UmengSDK::InEditor() {
    using engine::RuntimePlatform;
    switch (engine::Application::platform()) {
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhonePlayer:
        return false;
    // Every platform other than the two above counts as the editor, a desktop player included.
    default:
        return true;
    }
}

void UmengSDK::Start() {
    if (InEditor()) return;
    // Neither key nor channel is passed, so both are left to the native configuration and the
    // record shows "<null>" twice.
    UmengAnalytics::Start(std::nullopt, std::nullopt);
}

void UmengSDK::StartLevel(const std::string& levelId) {
    if (InEditor()) {
        engine::Log::Info("start level :" + levelId);
        return;
    }
    UmengAnalytics::StartLevel(levelId);
}

void UmengSDK::FinishLevel(const std::string& levelId) {
    if (InEditor()) {
        engine::Log::Info("finish level :" + levelId);
        return;
    }
    UmengAnalytics::FinishLevel(levelId);
}

void UmengSDK::FailLevel(const std::string& levelId) {
    if (InEditor()) {
        engine::Log::Info("fail level :" + levelId);
        return;
    }
    UmengAnalytics::FailLevel(levelId);
}

void UmengSDK::PageBegin(const std::string& page) {
    if (!InEditor()) UmengAnalytics::PageBegin(page);
}

void UmengSDK::PageEnd(const std::string& page) {
    if (!InEditor()) UmengAnalytics::PageEnd(page);
}

void UmengSDK::PlayerLevel(int level) {
    if (!InEditor()) UmengAnalytics::SetUserLevel(level);
}

// None of the three Event overloads asks InEditor, so events also reach analyticsCalls in a
// desktop run.
void UmengSDK::Event(const std::string& eventId) {
    UmengAnalytics::Event(eventId);
}

void UmengSDK::Event(const std::string& eventId, const std::string& label) {
    UmengAnalytics::Event(eventId, label);
}

void UmengSDK::Event(const std::string& eventId, const std::map<std::string, std::string>& attributes) {
    UmengAnalytics::Event(eventId, attributes);
}

void UmengSDK::Reflect(engine::TypeBuilder<UmengSDK>& t) {
    Singleton<UmengSDK>::Reflect(t);
    t.Getter("analyticsCalls", &UmengSDK::analyticsCalls);
    t.Op("StartLevel", &UmengSDK::StartLevel);
    t.Op("FinishLevel", &UmengSDK::FinishLevel);
    t.Op("FailLevel", &UmengSDK::FailLevel);
    t.Op("PageBegin", &UmengSDK::PageBegin);
    t.Op("PageEnd", &UmengSDK::PageEnd);
    t.Op("PlayerLevel", &UmengSDK::PlayerLevel);
    // Event is overloaded, so the cast picks which version the operation runs. The labelled
    // version needs a name of its own, and the one taking attributes is not registered as an
    // operation.
    t.Op("Event", static_cast<void (UmengSDK::*)(const std::string&)>(&UmengSDK::Event));
    t.Op("EventWithLabel",
         static_cast<void (UmengSDK::*)(const std::string&, const std::string&)>(&UmengSDK::Event));
}
