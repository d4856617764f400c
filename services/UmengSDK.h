#pragma once
// The analytics wrapper, on the "UMengSDK" object that SDKManager.InitSdk makes. Reports go to
// the Umeng service (here its stand-in, UmengAnalytics). On the desktop, which stands for the
// engine's editor, the service is not started and only the three Event operations report;
// the level operations write "start level :", "finish level :" or "fail level :" + the id
// to the log instead.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "services/UmengAnalytics.h"

class UmengSDK : public engine::Singleton<UmengSDK> {
public:
    /// Starts the service with neither key nor channel: it takes both from its native
    /// configuration.
    void Start() override;

    void StartLevel(const std::string& levelId);
    void FinishLevel(const std::string& levelId);
    void FailLevel(const std::string& levelId);
    void PageBegin(const std::string& page);
    void PageEnd(const std::string& page);
    void PlayerLevel(int level);
    void Event(const std::string& eventId);
    void Event(const std::string& eventId, const std::string& label);
    void Event(const std::string& eventId, const std::map<std::string, std::string>& attributes);

    /// What the service has been told so far (for the automation driver).
    std::vector<UmengAnalytics::Call> analyticsCalls() const { return UmengAnalytics::Calls(); }

    /// The desktop run stands for the engine's editor.
    static bool InEditor();

    static void Reflect(engine::TypeBuilder<UmengSDK>& t);
};
