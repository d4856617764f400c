#pragma once
// The toolbox: links, number and time formatting, searches and conversions, key-value text
// files, file digests, geometry, camera snapshots, greying interface elements, layers,
// cloning templates and first-start checks. Static operations only; main thread.
//
// Misuse that has no defined result (an empty array to GetRandomValueInArray, a piece that is
// not a 32-bit decimal integer, an absent list) writes an error line and gives an empty
// result (a default value, an empty list, false); nothing throws.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "foundation/DateTime.h"

namespace engine {
class Camera;
class Texture2D;
} // namespace engine

class Util {
public:
    // --- links (through the platform's URL opener) ---
    /// The Android store's page of `bundleId`: marketHost + "details?id=" + bundleId.
    static void OpenOnMarket(const std::string& bundleId);
    /// The players' QQ group (setting qqGroupUrl).
    static void JionQQ();
    /// The maker's page: on the Pavo channel the game-box site, elsewhere TapTap.
    static void MoreGame();
    /// Tells MoreGame whether the build runs on the Pavo channel (set by the application
    /// object once it knows its channel; unset means "not Pavo").
    static void SetPavoChannelQuery(std::function<bool()> isPavo);

    // --- numbers and time ---
    /// At least two digits: 7 -> "07", 123 -> "123", -5 -> "-05".
    static std::string NumFormatting(int num);
    /// "hh:mm:ss" of `sec` seconds; hours do not wrap at 24.
    static std::string GetStringByTime(int sec);
    /// Today's local date is on or after the given date.
    static bool DateTimeLimit(int year, int month, int day);
    /// Milliseconds from 1970-01-01 00:00:00 UTC to `date` (rounded half to even).
    static int64_t DateTime2Mesc(const DateTime& date);
    /// The epoch plus `t` milliseconds, in local time.
    static DateTime Msec2DateTime(int64_t t);
    /// The clock behind "today" and "now" (tests pin it); null restores the system clock.
    static void SetClock(std::function<DateTime()> localNow);
    static DateTime Now();

    // --- searches and conversions ---
    /// False when `arr` is absent or empty; otherwise whether it holds `val`.
    static bool IsIntExistArray(int val, const std::vector<int>* arr);
    static bool IsIntExistArray(int val, const std::vector<int>& arr) { return IsIntExistArray(val, &arr); }
    /// False when `arr` is absent; otherwise whether it holds `val`.
    static bool IsIntExistIntList(int val, const std::vector<int>* arr);
    static bool IsIntExistIntList(int val, const std::vector<int>& arr) {
        return IsIntExistIntList(val, &arr);
    }
    /// Whether the list holds that very object; false for an absent or destroyed object, an
    /// empty list and (logged) an absent list.
    template <class T> static bool IsTExistTList(engine::Ref<T> val, const std::vector<engine::Ref<T>>* arr);
    template <class T>
    static bool IsTExistTList(const std::shared_ptr<T>& val, const std::vector<std::shared_ptr<T>>* arr);
    /// Each text as a 32-bit decimal integer, in order. An absent list gives an empty list;
    /// a piece that is not such a number (empty included) is logged and gives an empty list.
    static std::vector<int32_t> ConventStringList2IntList(const std::vector<std::string>* strList);
    static std::vector<int32_t> ConventStringList2IntList(const std::vector<std::string>& strList) {
        return ConventStringList2IntList(&strList);
    }
    /// `splitStr` split at every `sign` (empty pieces kept), then converted as above.
    static std::vector<int32_t> ConventString2IntBySplitSign(std::string_view splitStr, char sign);
    /// A uniformly drawn element; an empty array is logged and gives T{}.
    template <class T> static T GetRandomValueInArray(const std::vector<T>& tarray);

    // --- key-value text files ---
    /// The text asset `path` as key=value lines (see String2Map); empty when it is missing.
    static std::map<std::string, std::string> GetDicFromText(const std::string& path);
    /// Lines with at least one "=": the trimmed first piece is the key, the trimmed second
    /// the value; further pieces are dropped; a later key replaces an earlier one.
    static std::map<std::string, std::string> String2Map(const std::vector<std::string>& lines);

    // --- files ---
    /// MD5 of the file's bytes as 32 lower-case hex digits; "" (error logged) on failure.
    static std::string GetMD5HashFromFile(const std::filesystem::path& filePath);

    // --- geometry and layers ---
    /// Length of the path from `currentPos` through the points in order; 0 for none.
    static float Vector3ListDistance(const std::vector<engine::Vector3>& vList, engine::Vector3 currentPos);
    static engine::Vector3 Vector2ToVector3(engine::Vector2 v2) { return {v2.x, v2.y, 0}; }
    /// Bit `layer` mod 32 of the mask is set.
    static bool IsInLayerMask(int layer, int layerMask);
    /// Puts `obj` (and, with `incoludChild`, every active descendant) on the named layer; an
    /// unknown name is logged and changes nothing.
    static void ChangeGameObjectLayer(engine::GameObject* obj, const std::string& layerName,
                                      bool incoludChild);

    // --- pictures ---
    /// What `cam` shows, rendered once at half its pixel size (rounded down), opaque;
    /// nullptr for no camera or when nothing renders.
    static std::shared_ptr<engine::Texture2D> GetCamViewTex(const engine::Camera* cam);
    /// Writes `tex` as a PNG file; nothing for no texture or an empty path.
    static void SaveTexToPng(const std::shared_ptr<engine::Texture2D>& tex, const std::string& pngPath);

    // --- interface elements ---
    /// Grey (or normal again) drawing for the image and text components of `go` itself.
    static void SetGrey(engine::GameObject* go, bool changeGrey);
    /// The same for every image and text in `go` and its descendants, inactive ones included.
    static void SetGreyWithChildren(engine::GameObject* go, bool changeGrey);
    /// Clones `prefab`, under `parent` when given (keeping its world orientation), at local
    /// position zero and scale one, active; its component T (nullptr when it has none).
    template <class T> static T* CreateItem(const engine::GameObject* prefab, engine::Transform* parent);

    // --- first-start checks (settings store) ---
    /// True on the first call of each local day (stores lastEnterYear/Month/Day).
    static bool IsTodayFirstEnterGame();
    /// True on the first call of an install (stores IsFirstEnterGame).
    static bool IsFirstEnterGame();
};

// ---------------------------------------------------------------------------------------

template <class T> bool Util::IsTExistTList(engine::Ref<T> val, const std::vector<engine::Ref<T>>* arr) {
    if (!arr) {
        engine::Log::Error("IsTExistTList: the list is absent");
        return false;
    }
    if (!val.Exists() || val->IsDestroying() || arr->empty()) return false;
    for (const auto& e : *arr)
        if (e.id() == val.id()) return true;
    return false;
}

template <class T>
bool Util::IsTExistTList(const std::shared_ptr<T>& val, const std::vector<std::shared_ptr<T>>* arr) {
    if (!arr) {
        engine::Log::Error("IsTExistTList: the list is absent");
        return false;
    }
    if (!val || arr->empty()) return false;
    for (const auto& e : *arr)
        if (e == val) return true;
    return false;
}

template <class T> T Util::GetRandomValueInArray(const std::vector<T>& tarray) {
    if (tarray.empty()) {
        engine::Log::Error("GetRandomValueInArray: the array is empty");
        return T{};
    }
    return tarray[size_t(engine::Random::Range(0, int(tarray.size())))];
}

template <class T> T* Util::CreateItem(const engine::GameObject* prefab, engine::Transform* parent) {
    if (!prefab) {
        engine::Log::Error("CreateItem: the template is absent");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab, parent, true);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale(engine::Vector3::One());
    go->SetActive(true);
    return go->GetComponent<T>();
}
