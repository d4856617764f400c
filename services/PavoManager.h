#pragma once
// The game-box channel's manager. It lives for the whole run from the game-box boot scene on:
// it plays the intro video over an overlay while the game scene loads in the background (held
// back until the video ends), then, once the game scene's PavoManagerTrigger calls Init(),
// asks the game-box server for the newest version and either shows the update prompt or hides
// the overlay and pushes "PAVO_LogicFinish". It also redeems gift codes and keeps the device's
// unique-id file ("<external storage>/vomogame/vomo.txt").
//
// Endpoints, signing characters and per-title secrets are settings (services/PavoSettings.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/Singleton.h"
#include "shell/EGameType.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class VideoPlayer;
} // namespace engine

class PavoUpdatePanel;
struct CheckUpdateData;

/// The clock the requests are stamped with; tests replace it to pin the moment and the zone.
struct PavoClock {
    /// Milliseconds since 1970-01-01 00:00:00 UTC.
    std::function<int64_t()> unixMs;
    /// The local time zone's offset from UTC at that moment, in seconds (UTC+8: 28800).
    std::function<int64_t(int64_t unixMs)> utcOffsetSeconds;

    /// The device's clock and the process's time zone.
    static PavoClock System();
};

class PavoManager : public engine::Singleton<PavoManager> {
public:
    bool isDebug = false;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::GameObject> uiRoot;
    engine::Ref<PavoUpdatePanel> pavoUpdatePanel;
    EGameType gameType = EGameType::Stonedelver;

private:
    std::string activityKeyUrl;
    std::string checkUpdateUrl;

public:
    std::string videoUrl;
    std::string mainScene = "Game";

private:
    std::function<void()> useActivityKeySuccessCallBack;
    std::shared_ptr<engine::AsyncOperation> gameScene;

public:
    engine::Ref<engine::VideoPlayer> videoPlayer;

private:
    std::string fileDir = "/vomogame";
    std::string txtDir = "/vomo.txt";
    std::string uniqueId;
    bool isInit = false;

public:
    /// Analytics off, survives scene loads, logger switch from isDebug, endpoints from settings.
    void Awake() override;
    /// Starts the game scene's held-back load, the intro video and the unique-id paths.
    void Start() override;

    /// Starts the update check once per run; with no network at all hides the overlay instead
    /// (and a later call tries again).
    void Init();
    /// Removes the overlay and pushes "PAVO_LogicFinish".
    void HideUIRoot();
    void HidePavoUIRoot();
    /// Plays the intro; at its end the background turns white and LoadMainScene() runs.
    void PlayVideo();
    /// Lets the pending game-scene load activate.
    void LoadMainScene();
    /// Plays videoUrl with the full-screen movie player (blocks until it ends).
    void PlayMovie();
    void CallFcm();

    /// The update request; resumes when the server answered or the request failed.
    engine::Routine CheckUpdate();
    /// Decides on the prompt for a readable reply.
    void CheckUpdate(const CheckUpdateData& cud);

    /// The title's id on the game-box site; "" for titles without one (this one included).
    std::string GetPavoGameId(EGameType title) const;
    std::string GetPavoGameUrl(EGameType title) const;
    std::string GetPavoForumUrl(EGameType title) const;
    /// The title's gift-code secret (settings); "" when it has none. Never log it.
    std::string GetPavoGameSecure(EGameType title) const;
    /// Opens the title's page inside the game-box app (Android side "<identifier>.App").
    void OpenOnPavoApp(const std::string& gameId);

    /// MD5 of the UTF-8 bytes, 32 lower-case hex digits.
    static std::string MD5Str(const std::string& input);
    /// Seconds from 1970-01-01 08:00:00 to the local time now, rounded half to even: the Unix
    /// time on a UTC+8 device.
    std::string GetTimeSpan() const;
    /// Unique-id paths under the external-storage root.
    void InitTextFileDir();

    // --- gift codes and the device id ---
    /// Stores the success callback and starts the redemption routine.
    void UseActivityKey(const std::string& activityKey, bool havePermission,
                        std::function<void()> successCallBack);
    engine::Routine UseActivityKeyFinal(std::string activityKey, bool havePermission);
    /// The player's message for a result code; "" for a code outside the table.
    static std::string GetKeyCodeTip(const std::string& code);
    /// Shows the code's message as a toast (the language table's text when it has one);
    /// nothing for a code without a message.
    static void ShowKeyCodeToast(const std::string& code);
    /// The file-based unique id with permission, else the current milliseconds.
    std::string GetDeveiceId(bool havePermission);
    void InitTxtFile();
    void InitVomoTxt();
    void ReadVomoTxt();

    // Read-only views for the driver and the tests.
    const std::string& FileDir() const { return fileDir; }
    const std::string& TxtDir() const { return txtDir; }
    const std::string& UniqueId() const { return uniqueId; }
    bool IsInit() const { return isInit; }
    const std::string& CheckUpdateUrl() const { return checkUpdateUrl; }
    const std::string& ActivityKeyUrl() const { return activityKeyUrl; }
    /// A gift-code request is on its way.
    bool IsRedeeming() const { return m_redeeming > 0; }

    /// The clock GetTimeSpan and the device ids read; System() unless a test replaced it.
    static void SetClock(PavoClock clock);
    static const PavoClock& Clock();

    static void Reflect(engine::TypeBuilder<PavoManager>& t);

private:
    // Scene bindings and the driver: redemption without a callback.
    void UseActivityKeyByName(const std::string& activityKey, bool havePermission);
    void StartCheckUpdate();
    std::string GetKeyCodeTipOp(const std::string& code) const;
    std::string MD5StrOp(const std::string& input) const;
    // Milliseconds from 1970-01-01 00:00:00 to the local time now.
    static int64_t LocalMillis();
    void OnVideoEnd();

    bool m_storageKnown = false; // fileDir/txtDir point into a real external storage
    int m_redeeming = 0;         // gift-code requests on their way
    int64_t m_lastMillisId = 0;  // the last time-based device id handed out
};
