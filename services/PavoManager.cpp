/*
 * Runs the game-box channel's start-up sequence, update check, gift-code redemption and device-id
 * file. Start() begins a held-back scene load, then the intro; the video's end releases the load,
 * and Init() later starts the update check. Every check that fails or finds nothing newer ends in
 * HideUIRoot(), which pushes the event that start-up logic is done; only a newer version shows the
 * prompt instead. Redemptions run as separate coroutines that share the storage paths, uniqueId
 * and the count of running requests with the rest of the class. Request stamps and device ids all
 * take their time from the one replaceable clock.
 */
#include "services/PavoManager.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/ReplyReader.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/Java.h"
#include "engine/ui/Image.h"
#include "engine/video/MoviePlayer.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/EventManager.h"
#include "foundation/Md5.h"
#include "foundation/UConst.h"
#include "services/ActivityKeyData.h"
#include "services/CheckUpdateData.h"
#include "services/PavoSettings.h"
#include "services/PavoUpdatePanel.h"
#include "services/ToastUtils.h"
#include "shell/Localization.h"
#include "shell/Main.h"
#include "ui/MessageTipUI.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

using engine::Log;

// A reply body goes to the log only this far: a huge or binary reply must not flood it.
constexpr size_t kLoggedBodyBytes = 512;
// The unique-id file holds one short line; anything much larger is not ours.
constexpr uintmax_t kMaxUniqueIdFileBytes = 4096;

// The single clock slot, filled with the system clock on first use. SetClock() writes through this
// reference and Clock() reads through it, so a replacement takes effect at the next stamp for the
// whole process.
PavoClock& ClockSlot() {
    static PavoClock clock = PavoClock::System();
    return clock;
}

std::string SinceStart() {
    return fmt::format("{}", engine::Time::realtimeSinceStartup());
}

// The first bytes of a reply for the log, cut at a character boundary.
std::string ForLog(const std::string& body) {
    if (body.size() <= kLoggedBodyBytes) return body;
    size_t cut = kLoggedBodyBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
    // character's first byte and drops it whole. With a three-byte character at bytes 511 to 513,
    // body[512] is a continuation, the cut becomes 511 and 511 bytes are logged.
    while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("{}… ({} bytes)", body.substr(0, cut), body.size());
}

// Surrounding white space, the full-width and no-break spaces of phone keyboards included.
std::string Trim(const std::string& s) {
    static const std::vector<std::string> wide = {"\u3000", "\u00A0"};
    size_t b = 0, e = s.size();
    // Each pass removes one ASCII space or one wide space and then starts over, so mixed runs go
    // too. The range [b, e) only shrinks; a text of nothing but spaces ends with b == e and gives
    // "".
    for (bool moved = true; moved && b < e;) {
        moved = false;
        // The cast matters: isspace is undefined for negative values, and the bytes of UTF-8 text
        // are negative where char is signed.
        if (std::isspace(static_cast<unsigned char>(s[b]))) {
            ++b;
            moved = true;
            continue;
        }
        for (const auto& w : wide)
            if (s.compare(b, w.size(), w) == 0 && b + w.size() <= e) {
                b += w.size();
                moved = true;
                break;
            }
    }
    for (bool moved = true; moved && e > b;) {
        moved = false;
        if (std::isspace(static_cast<unsigned char>(s[e - 1]))) {
            --e;
            moved = true;
            continue;
        }
        // The wide spaces take several bytes in UTF-8, so the end is compared as a whole sequence.
        // The length test comes first, which keeps e - w.size() from going below b.
        for (const auto& w : wide)
            if (e - b >= w.size() && s.compare(e - w.size(), w.size(), w) == 0) {
                e -= w.size();
                moved = true;
                break;
            }
    }
    return s.substr(b, e - b);
}

// A decimal 32-bit integer with optional surrounding white space and sign; 0 otherwise.
int ParseVersionPiece(const std::string& piece) {
    const std::string t = Trim(piece);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole piece must be a number: "27" gives 27, while "", "27b" and the too large
    // "3000000000" all give 0. For the update check 0 means that no newer version is known.
    if (ec != std::errc() || end != last || first == last) return 0;
    return value;
}

// The text after the last dot: "1.4.27" gives "27", a version without dots is returned whole, and
// "1.4." gives "", which ParseVersionPiece turns into 0.
std::string LastPiece(const std::string& version) {
    const size_t dot = version.rfind('.');
    return dot == std::string::npos ? version : version.substr(dot + 1);
}

// The tables are keyed by the number behind EGameType, so renumbering the enum would shift every
// title's entry. A title without an entry gives "" and not an error.
std::string Lookup(const std::map<int, std::string>& table, EGameType title) {
    auto it = table.find(static_cast<int>(title));
    return it == table.end() ? std::string() : it->second;
}

// The live component of that type, if any; never creates one.
template <class T> T* FindLive() {
    // Static methods such as ShowKeyCodeToast() reach this, so there may be no engine yet; that
    // counts as nothing found.
    if (!engine::Engine::HasCurrent()) return nullptr;
    auto found = engine::Engine::Current().FindObjectsOfType<T>(false);
    return found.empty() ? nullptr : found.front();
}

// The verdict as the player reads it: the language table's text for the code when there is
// one, else the table's own (Chinese) message.
std::string LocalizedTip(const std::string& code, const std::string& tip) {
    if (Localization* loc = FindLive<Localization>()) {
        // The key is the code appended to a fixed stem, for instance "giftCodeTip107". An empty
        // text counts as missing and falls through to the built-in message.
        std::string text = loc->GetString("giftCodeTip" + code);
        if (!text.empty()) return text;
    }
    return tip;
}

// A short system toast on the phone; elsewhere the game's own tip shows the text.
void ShowToast(const std::string& text) {
    if (engine::AndroidSim::IsActive()) {
        ToastUtils::showToast(text);
        return;
    }
    Log::Info("toast: " + text);
    // The live check comes before Instance(), so a toast is shown only where a UI manager already
    // exists. Without one, the log line above is the only trace of the message.
    if (FindLive<UIManager>())
        if (auto* tip = UIManager::Instance()->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName))
            tip->ShowTip(text, 2.0f);
}

} // namespace

PavoClock PavoClock::System() {
    PavoClock c;
    c.unixMs = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // The offset is worked out for the moment passed in, so daylight saving is applied as it stood
    // then. localtime_r fills the caller's own struct rather than a shared one; if it fails, the
    // offset is 0 and local time equals UTC.
    c.utcOffsetSeconds = [](int64_t unixMs) -> int64_t {
        std::time_t t = static_cast<std::time_t>(unixMs / 1000);
        std::tm local{};
        if (!localtime_r(&t, &local)) return 0;
        return local.tm_gmtoff;
    };
    return c;
}

// Both functions of the clock must be set: LocalMillis() calls them without a check, and calling
// an empty std::function throws.
void PavoManager::SetClock(PavoClock clock) {
    ClockSlot() = std::move(clock);
}

const PavoClock& PavoManager::Clock() {
    return ClockSlot();
}

// The strings are the names other code binds to, so they must stay as they are, odd spelling
// included, even when a C++ method is renamed. Public members are registered with Field and
// private ones with State; gameScene and the success callback are not registered at all.
void PavoManager::Reflect(engine::TypeBuilder<PavoManager>& t) {
    Singleton<PavoManager>::Reflect(t);
    t.Field("isDebug", &PavoManager::isDebug);
    t.Field("bgImage", &PavoManager::bgImage);
    t.Field("uiRoot", &PavoManager::uiRoot);
    t.Field("pavoUpdatePanel", &PavoManager::pavoUpdatePanel);
    t.Field("gameType", &PavoManager::gameType);
    t.State("activityKeyUrl", &PavoManager::activityKeyUrl);
    t.State("checkUpdateUrl", &PavoManager::checkUpdateUrl);
    t.Field("videoUrl", &PavoManager::videoUrl);
    t.Field("mainScene", &PavoManager::mainScene);
    t.Field("videoPlayer", &PavoManager::videoPlayer);
    t.State("fileDir", &PavoManager::fileDir);
    t.State("txtDir", &PavoManager::txtDir);
    t.State("uniqueId", &PavoManager::uniqueId);
    t.State("isInit", &PavoManager::isInit);
    t.Op("Init", &PavoManager::Init);
    t.Op("HideUIRoot", &PavoManager::HideUIRoot);
    t.Op("HidePavoUIRoot", &PavoManager::HidePavoUIRoot);
    t.Op("PlayVideo", &PavoManager::PlayVideo);
    t.Op("LoadMainScene", &PavoManager::LoadMainScene);
    t.Op("PlayMovie", &PavoManager::PlayMovie);
    t.Op("CallFcm", &PavoManager::CallFcm);
    // CheckUpdate is overloaded and one overload is a coroutine, so the name is bound to a plain
    // method that starts it.
    t.Op("CheckUpdate", &PavoManager::StartCheckUpdate);
    t.Op("GetPavoGameId", &PavoManager::GetPavoGameId);
    t.Op("GetPavoGameUrl", &PavoManager::GetPavoGameUrl);
    t.Op("GetPavoForumUrl", &PavoManager::GetPavoForumUrl);
    t.Op("OpenOnPavoApp", &PavoManager::OpenOnPavoApp);
    t.Op("GetTimeSpan", &PavoManager::GetTimeSpan);
    t.Op("InitTextFileDir", &PavoManager::InitTextFileDir);
    t.Op("MD5Str", &PavoManager::MD5StrOp);
    t.Op("GetKeyCodeTip", &PavoManager::GetKeyCodeTipOp);
    t.Getter("IsRedeeming", &PavoManager::IsRedeeming);
    t.Op("UseActivityKey", &PavoManager::UseActivityKeyByName);
    t.Op("GetDeveiceId", &PavoManager::GetDeveiceId);
    t.Op("InitTxtFile", &PavoManager::InitTxtFile);
    t.Op("InitVomoTxt", &PavoManager::InitVomoTxt);
    t.Op("ReadVomoTxt", &PavoManager::ReadVomoTxt);
}

// --- start-up and the overlay ---

void PavoManager::Awake() {
    // The engine collects no usage analytics or performance reports of its own: nothing to
    // switch off here.
    engine::DontDestroyOnLoad(gameObject());
    Log::Info("start main");
    // "start main" is logged before the switch is set, so isDebug does not affect that line; it
    // governs the logger from here on.
    Log::SetEnabled(isDebug);
    const PavoSettings settings = PavoSettings::Get();
    // The two addresses are copied once here, while signing values and timeouts are read again at
    // each request. A setting changed after Awake() therefore reaches the latter but not the
    // addresses.
    checkUpdateUrl = settings.checkUpdateUrl;
    activityKeyUrl = settings.activityKeyUrl;
}

void PavoManager::Start() {
    Log::Info("-----------开始异步加载场景: " + SinceStart());
    gameScene = engine::Engine::Current().scenes().LoadSceneAsync(mainScene);
    // Activation is blocked straight after the load starts, so the scene can load behind the intro
    // without replacing it. LoadMainScene() lifts the block.
    if (gameScene) gameScene->allowSceneActivation = false;
    Log::Info("-----------开始播放视频: " + SinceStart());
    // Must come after the load is started: without a video player, PlayVideo() runs
    // LoadMainScene() at once. With gameScene still null that call would do nothing, and the load
    // started afterwards would stay blocked.
    PlayVideo();
    InitTextFileDir();
}

void PavoManager::Init() {
    // Guards only this entry point. StartCheckUpdate() neither reads nor sets isInit, so it can
    // run the check again at any time.
    if (isInit) return;
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->gameObject()->SetActive(false);
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        HideUIRoot();
        Log::Info("当前设备无网络，直接进游戏");
        return;
    }
    StartCoroutine(CheckUpdate());
    // Set only when a check was really started. The offline path returns earlier and leaves it
    // false, which is what lets a later call try again.
    isInit = true;
}

void PavoManager::StartCheckUpdate() {
    StartCoroutine(CheckUpdate());
}

// The normal end of the start-up check. The event goes out on each call, even when the overlay is
// already hidden or missing, whereas HidePavoUIRoot() hides the overlay without telling listeners.
void PavoManager::HideUIRoot() {
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(false);
    Log::Info("hide ui root");
    VomoEvent::EventManager::Instance()->PushEvent("PAVO_LogicFinish", {}, {});
}

void PavoManager::HidePavoUIRoot() {
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(false);
}

void PavoManager::PlayVideo() {
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) {
        // Without the intro there is nothing to wait for.
        Log::Error("PavoManager: no intro video player; entering the game");
        OnVideoEnd();
        return;
    }
    player->gameObject()->SetActive(true);
    engine::Ref<PavoManager> self(this);
    // The flag is on the heap because the handler may be copied: all copies must see the same
    // value, and the lambda could not change a plain captured bool. It makes a looping video
    // trigger the end only once.
    auto once = std::make_shared<bool>(false);
    player->loopPointReached += [self, once](engine::VideoPlayer*) {
        if (*once) return;
        *once = true;
        if (PavoManager* m = self.Get()) m->OnVideoEnd();
    };
    player->Play();
}

void PavoManager::OnVideoEnd() {
    if (engine::Image* image = bgImage.Get()) image->color = engine::Color::White();
    LoadMainScene();
}

void PavoManager::LoadMainScene() {
    Log::Info("-----------切场景: " + SinceStart());
    // Without a pending load this does nothing, and repeated calls only set the same flag again.
    if (gameScene) gameScene->allowSceneActivation = true;
}

void PavoManager::PlayMovie() {
    Log::Info("开始播放视频");
    engine::MoviePlayer::PlayFullScreen(videoUrl, engine::Color::White(), engine::MovieControlMode::Hidden,
                                        engine::MovieScalingMode::AspectFit);
    Log::Info("视频播放结束");
}

void PavoManager::CallFcm() {}

// --- the update check ---

engine::Routine PavoManager::CheckUpdate() {
    const PavoSettings settings = PavoSettings::Get();
    const std::string gameid = GetPavoGameId(gameType);
    const std::string ts = GetTimeSpan();
    const std::string& c = settings.updateSignChars;
    if (c.size() != 4) Log::Error("PavoSettings: updateSignChars must hold 4 characters");
    // Gives "" for a position past the end, so a too short setting yields a different token and
    // not an out-of-range read. The size error above is only logged and the request still goes
    // out.
    auto at = [&c](size_t i) { return i < c.size() ? std::string(1, c[i]) : std::string(); };
    // The four characters are woven around the values: first, game id, second, key, third, time,
    // fourth. The same gameid and ts strings are posted below, so the server can rebuild the token
    // from what it receives.
    const std::string token = MD5Str(at(0) + gameid + at(1) + settings.updateSignKey + at(2) + ts + at(3));

    // However the server behaves, the overlay waits no longer than this.
    engine::WebRequestOptions options;
    options.connectTimeoutMs = settings.connectTimeoutMs;
    options.totalTimeoutMs = settings.checkUpdateTimeoutMs;
    auto request = engine::WebRequest::Post(
        checkUpdateUrl, {{"gameid", gameid}, {"ac", "readgameversion"}, {"ts", ts}, {"token", token}},
        options);
    co_await *request;

    Log::Info(request->error());
    Log::Info(std::to_string(request->responseCode()));
    Log::Info(ForLog(request->text()));

    CheckUpdateData cud;
    engine::ReplyKeys present;
    std::string why;
    if (!engine::ReadReply(request->text(), cud, &why, &present)) {
        Log::Info("解析失败");
        if (!why.empty()) Log::Info("update reply: " + why);
        HideUIRoot();
        co_return;
    }
    // A missing "result" would leave only default values in cud.result. The list of keys found in
    // the reply is what tells a missing object from one with empty fields.
    cud.hasResult = present.contains("result");
    Log::Info("解析成功 : " + cud.code);
    if (!cud.hasResult) {
        Log::Info("result 解析失败");
        HideUIRoot();
        co_return;
    }
    CheckUpdate(cud);
}

// Prompts only if the reply code is "100", a result is there, force_update is not "-1" and the
// version is newer. Any other case goes straight to HideUIRoot().
void PavoManager::CheckUpdate(const CheckUpdateData& cud) {
    if (cud.code != "100" || !cud.hasResult || cud.result.force_update == "-1") {
        HideUIRoot();
        return;
    }
    // Only the last piece is compared: for "1.4.27" a curVersion of 26 prompts and 27 does not. An
    // unreadable version counts as 0.
    const int newest = ParseVersionPiece(LastPiece(cud.result.last_client_version));
    if (Main::Instance()->curVersion < newest) {
        Log::Info("版本比较低，需要弹窗");
        PavoUpdatePanel* panel = pavoUpdatePanel.Get();
        if (!panel) {
            // A newer version without a prompt to show it on must not hold the player back.
            Log::Error("PavoManager: no update prompt set; entering the game");
            HideUIRoot();
            return;
        }
        // The prompt can outlive this call, so its callbacks hold a Ref and look the manager up
        // again when pressed, doing nothing if it is gone. The first opens the game's page, the
        // second lets the player into the game.
        engine::Ref<PavoManager> self(this);
        panel->Show(
            cud,
            [self] {
                if (PavoManager* m = self.Get())
                    m->OpenOnPavoApp(m->GetPavoGameId(Main::Instance()->gameType));
            },
            [self] {
                if (PavoManager* m = self.Get()) m->HideUIRoot();
            });
        return;
    }
    Log::Info("当前版本比较高,不需要弹窗");
    HideUIRoot();
}

// --- the title tables ---

std::string PavoManager::GetPavoGameId(EGameType title) const {
    return Lookup(PavoSettings::Get().pavoGameIds, title);
}

std::string PavoManager::GetPavoGameUrl(EGameType title) const {
    return Lookup(PavoSettings::Get().pavoGameUrls, title);
}

std::string PavoManager::GetPavoForumUrl(EGameType title) const {
    return Lookup(PavoSettings::Get().pavoForumUrls, title);
}

std::string PavoManager::GetPavoGameSecure(EGameType title) const {
    return Lookup(PavoSettings::Get().pavoGameSecrets, title);
}

void PavoManager::OpenOnPavoApp(const std::string& gameId) {
    Log::Info("call OpenOnPavo");
    // The Java class name is built from the app identifier, so "a.b" calls the static method on
    // "a.b.App".
    engine::JavaClass app(Main::Instance()->identifier + ".App");
    app.CallStatic("OpenOnPavo", {gameId});
}

// --- request stamps ---

std::string PavoManager::MD5Str(const std::string& input) {
    return Md5::Hex(input);
}

// The offset is taken for the same instant as the time, then turned from seconds into
// milliseconds: at UTC+8, 28800 becomes 28,800,000. The result is local wall-clock time, so it can
// jump when the time zone or daylight saving changes.
int64_t PavoManager::LocalMillis() {
    const PavoClock& clock = Clock();
    const int64_t utc = clock.unixMs();
    return utc + clock.utcOffsetSeconds(utc) * 1000;
}

std::string PavoManager::GetTimeSpan() const {
    // Local wall-clock time minus 1970-01-01 08:00:00, in milliseconds, rounded to seconds
    // with halves going to the even neighbour.
    const int64_t ms = LocalMillis() - int64_t(8) * 3600 * 1000;
    int64_t q = ms / 1000;
    int64_t r = ms % 1000;
    // C++ division rounds toward zero, so for times before the base the remainder is moved into
    // 0..999 first: -1500 gives q = -2 and r = 500.
    if (r < 0) {
        r += 1000;
        --q;
    }
    // Exactly half a second goes up only from an odd q: 2500 ms gives 2, and 3500 ms gives 4.
    if (r > 500 || (r == 500 && (q % 2 != 0))) ++q;
    return std::to_string(q);
}

void PavoManager::InitTextFileDir() {
    std::string root;
    if (engine::AndroidSim::IsActive()) {
        engine::JavaObject dir = engine::JavaObject::From(
            engine::JavaClass("android.os.Environment").CallStatic("getExternalStorageDirectory"));
        root = dir.CallAs<std::string>("getAbsolutePath");
    } else if (!engine::Application::persistentDataPath().empty()) {
        // Off the phone, the data directory stands in for the external storage.
        root = (engine::Application::persistentDataPath() / "external-storage").string();
    }
    if (root.empty()) {
        Log::Error("PavoManager: no external storage; the unique-id file is not used");
        // This flag, not the paths, says whether the file may be used: fileDir and txtDir keep
        // their earlier values here, and InitTxtFile() refuses to work while it is false.
        m_storageKnown = false;
        return;
    }
    m_storageKnown = true;
    fileDir = root + "/vomogame";
    txtDir = fileDir + "/vomo.txt";
    Log::Info("---------------------------" + fileDir);
    Log::Info("---------------------------" + txtDir);
}

// --- gift codes ---

void PavoManager::UseActivityKey(const std::string& activityKey, bool havePermission,
                                 std::function<void()> successCallBack) {
    useActivityKeySuccessCallBack = std::move(successCallBack);
    StartCoroutine(UseActivityKeyFinal(activityKey, havePermission));
}

void PavoManager::UseActivityKeyByName(const std::string& activityKey, bool havePermission) {
    UseActivityKey(activityKey, havePermission, {});
}

// The key is taken by value because the coroutine goes on after UseActivityKey() has returned,
// when a reference to the caller's string could be dangling.
engine::Routine PavoManager::UseActivityKeyFinal(std::string activityKey, bool havePermission) {
    // Each redemption keeps the callback it was started with, so two at once cannot swap them.
    const std::function<void()> onSuccess = useActivityKeySuccessCallBack;
    // A counter and not a flag, since redemptions can overlap; IsRedeeming() stays true until the
    // last one has its answer.
    ++m_redeeming;
    InitTextFileDir();
    // The trimmed key is both signed and sent. Signing the raw text would give a token that does
    // not match the posted key as soon as the player typed a space.
    const std::string key = Trim(activityKey);

    const PavoSettings settings = PavoSettings::Get();
    const std::string ts = GetTimeSpan();
    const std::string gid = GetPavoGameId(gameType);
    const std::string secure = GetPavoGameSecure(gameType);
    const std::string device = GetDeveiceId(havePermission);
    if (settings.giftSignPrefix.size() != 4 || settings.giftSignSeparator.size() != 1 ||
        settings.giftSignSuffix.size() != 1)
        Log::Error("PavoSettings: the gift-code signature needs a 4-character prefix and 1-character "
                   "separator and suffix");
    const std::string token =
        MD5Str(settings.giftSignPrefix + ts + settings.giftSignSeparator + key + settings.giftSignSuffix);

    engine::WebRequestOptions options;
    options.connectTimeoutMs = settings.connectTimeoutMs;
    options.totalTimeoutMs = settings.activityKeyTimeoutMs;
    auto request = engine::WebRequest::Post(activityKeyUrl,
                                            {{"ac", "checkkey"},
                                             {"ts", ts},
                                             {"key", key},
                                             {"gid", gid},
                                             {"secure", secure},
                                             {"device", device},
                                             {"token", token}},
                                            options);
    co_await *request;
    // Counted down right after the answer and before any parsing, so the early return below cannot
    // leave the count too high.
    --m_redeeming;

    Log::Info(request->error());
    Log::Info(std::to_string(request->responseCode()));
    Log::Info(ForLog(request->text()));

    ActivityKeyData data;
    std::string why;
    engine::ReplyKeys present;
    // A readable reply without "code" is treated like an unreadable one, and both show the message
    // of code "109".
    if (!engine::ReadReply(request->text(), data, &why, &present) || !present.contains("code")) {
        // An unreadable answer (or none) is the server's trouble: say so rather than nothing.
        Log::Info("解析失败");
        if (!why.empty()) Log::Info("gift-code reply: " + why);
        ShowKeyCodeToast("109");
        co_return;
    }
    if (data.code == "100" && onSuccess) onSuccess();
    ShowKeyCodeToast(data.code);
}

// The built-in table decides whether anything is shown and the language table only replaces the
// wording. A code such as "113", absent from the built-in table, stays silent even if a
// translation exists.
void PavoManager::ShowKeyCodeToast(const std::string& code) {
    const std::string tip = GetKeyCodeTip(code);
    if (tip.empty()) return; // a code we have no message for: an empty toast helps nobody
    ShowToast(LocalizedTip(code, tip));
}

std::string PavoManager::GetKeyCodeTip(const std::string& code) {
    static const std::map<std::string, std::string> messages = {
        {"100", "兑换成功"},
        {"101", "请求过期，请尝试校准你的手机时间。"},
        {"102", "token错误，请重试！"},
        {"103", "礼包码格式错误"},
        {"104", "礼包码不存在或类型错误"},
        {"105", "礼包码维护中"},
        {"106", "礼包码尚未开启"},
        {"107", "礼包码已过期"},
        {"108", "礼包码已被使用"},
        {"109", "服务器开小差了，请重试！"},
        {"110", "请求非法"},
        {"111", "礼包编号不能为空"},
        {"112", "112"},
        {"114", "礼包验证中，请稍后"},
        {"115", "礼包码不存在"},
        {"116", "设备号为空或格式错误"},
    };
    auto it = messages.find(code);
    const std::string message = it == messages.end() ? std::string() : it->second;
    Log::Info(fmt::format("------code:{0} message{1}", code, message));
    return message;
}

std::string PavoManager::GetKeyCodeTipOp(const std::string& code) const {
    return GetKeyCodeTip(code);
}

std::string PavoManager::MD5StrOp(const std::string& input) const {
    return MD5Str(input);
}

// --- the device id ---

std::string PavoManager::GetDeveiceId(bool havePermission) {
    std::string id;
    if (havePermission) {
        InitTxtFile();
        // Whatever InitTxtFile() left in uniqueId is used. If the file could not be read, that is
        // the earlier value, or "" when none was set.
        id = uniqueId;
    } else {
        // Milliseconds can repeat between two quick calls; each call must give a new id.
        int64_t ms = LocalMillis();
        // This also covers a clock that was set back: after 5000, a reading of 5000 gives 5001 and
        // a reading of 4000 then gives 5002. The order is kept within one run only, as the last id
        // is not stored.
        if (ms <= m_lastMillisId) ms = m_lastMillisId + 1;
        m_lastMillisId = ms;
        id = std::to_string(ms);
        Log::Info("当前毫秒时间戳：" + id);
        uniqueId = id;
    }
    Log::Info("android_id : " + id);
    return id;
}

// Makes sure the folder exists, then reads the id file or creates it. InitTextFileDir() must have
// found a storage root first. The error_code overloads report failures without throwing.
void PavoManager::InitTxtFile() {
    if (!m_storageKnown) {
        Log::Error("PavoManager: no external storage; no unique id");
        return;
    }
    std::error_code ec;
    if (!fs::is_directory(fileDir, ec)) {
        fs::create_directories(fileDir, ec);
        if (ec) {
            Log::Error(fmt::format("PavoManager: cannot create {}: {}", fileDir, ec.message()));
            return;
        }
        Log::Info("------ 创建filedir " + fileDir);
    }
    if (fs::exists(txtDir, ec))
        ReadVomoTxt();
    else
        InitVomoTxt();
}

void PavoManager::InitVomoTxt() {
    const int64_t ms = LocalMillis();
    Log::Info("当前毫秒时间戳：" + std::to_string(ms));
    // Set before the file is written, so this run has an id even if saving fails; the next run
    // would then create another one.
    uniqueId = std::to_string(ms);
    const std::string content = fmt::format("utid:{0}", ms);
    // The process id in the temporary name keeps two running processes from writing to the same
    // file.
    Log::Info("开始写入时间戳utid：" + content);
    // Written beside the file and renamed over it, so a crash never leaves half an id.
    const std::string temp = fmt::format("{}.tmp-{}", txtDir, static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
        // Writes are buffered, so a full disk may show only at the flush; the stream is tested
        // after it. The enclosing block closes the file before the rename.
        out.flush();
        if (!out) {
            Log::Error("PavoManager: cannot write " + temp);
            std::error_code ec;
            fs::remove(temp, ec);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, txtDir, ec);
    if (ec) {
        Log::Error(fmt::format("PavoManager: cannot write {}: {}", txtDir, ec.message()));
        fs::remove(temp, ec);
        return;
    }
    Log::Info("完成写入时间戳utid：" + content);
}

void PavoManager::ReadVomoTxt() {
    Log::Info("读取关卡数据");
    std::error_code ec;
    const uintmax_t size = fs::file_size(txtDir, ec);
    // The size is checked before reading, which limits how much is loaded. A failed query and an
    // oversized file are handled alike: the file is left as it is and uniqueId is not changed.
    if (ec || size > kMaxUniqueIdFileBytes) {
        Log::Error(fmt::format("PavoManager: {} is damaged ({}); no unique id", txtDir,
                               ec ? ec.message() : fmt::format("{} bytes", size)));
        return;
    }
    std::ifstream in(txtDir, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed, so a file with Windows line ends would otherwise
        // leave a carriage return in the id.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        Log::Info("读取失败");
        return;
    }
    bool found = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        Log::Info(fmt::format("读取的第{0}条数据为：{1}", i, line));
        // Only lines that begin with the tag count; rfind with position 0 tests just the start. If
        // several lines match, the last one wins.
        if (line.rfind("utid:", 0) != 0) continue;
        std::string id = line;
        // Every tag in the line is removed, not just the first, so "utid:utid:17" gives "17".
        for (size_t at; (at = id.find("utid:")) != std::string::npos;)
            id.erase(at, 5);
        uniqueId = id;
        found = true;
    }
    if (!found) Log::Error(fmt::format("PavoManager: {} holds no utid line", txtDir));
}
