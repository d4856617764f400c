/*
 * Helpers that mostly work on their arguments alone, apart from two replaceable functions held in
 * function-local statics: the channel query behind MoreGame and the clock behind Now. The date
 * checks read the day through Now, so SetClock steers them too. Number lists and key=value text
 * share one path: Split cuts views out of the caller's text, Trim narrows them, and ConvertPieces
 * or String2Map turns them into owned results. The first-start checks keep their state in
 * engine::Prefs, so a call that answers true also changes the next answer.
 */
#include "foundation/Util.h"

#include "foundation/Md5.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/LayerNames.h"
#include "foundation/LinkSettings.h"
#include "foundation/Md5.h"

using engine::Log;

namespace {

// Built on first use, so it can be set even while other files' statics are still being
// initialised. The reference lets SetPavoChannelQuery assign into it; it starts out empty and must
// be tested before it is called.
std::function<bool()>& PavoQuery() {
    static std::function<bool()> q;
    return q;
}

std::function<DateTime()>& Clock() {
    static std::function<DateTime()> c;
    return c;
}

// The cast to unsigned char matters: std::isspace is undefined for negative values, which bytes
// above 127 become where char is signed. The result is a view into the same text, empty when
// everything is white space.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// The loop runs one step past the last character so that the final piece is pushed too. With a
// comma as sign, "1,,2" gives "1", "" and "2", and an empty text gives one empty piece. The pieces
// are views and must not outlive the text behind them.
std::vector<std::string_view> Split(std::string_view s, char sign) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sign) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// A decimal 32-bit integer with optional surrounding white space and sign.
bool ParseInt32(std::string_view text, int32_t& out) {
    std::string_view s = Trim(text);
    // std::from_chars takes a minus sign but no plus, so a plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: "12a" converts to 12 without an error but stops before the end, while
    // 2147483648 is consumed whole and sets ec as out of range.
    return ec == std::errc() && end == s.data() + s.size();
}

// All or nothing: the first bad piece discards the numbers already converted, so a caller never
// gets a shortened list. `op` is the public method's name for the error line.
std::vector<int32_t> ConvertPieces(const std::vector<std::string_view>& pieces, const char* op) {
    std::vector<int32_t> out;
    out.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        int32_t v;
        if (!ParseInt32(pieces[i], v)) {
            Log::Error(
                fmt::format("{}: piece {} (\"{}\") is not a 32-bit decimal integer", op, i, pieces[i]));
            return {};
        }
        out.push_back(v);
    }
    return out;
}

void SetGreyOn(engine::Graphic* g, bool grey) {
    if (g) g->SetMaterialGrey(grey);
}

} // namespace

// --- links ---------------------------------------------------------------------------

void Util::OpenOnMarket(const std::string& bundleId) {
    engine::Application::OpenURL(LinkSettings::Get().marketHost + fmt::format("details?id={0}", bundleId));
}

void Util::JionQQ() {
    engine::Application::OpenURL(LinkSettings::Get().qqGroupUrl);
}

void Util::MoreGame() {
    // The first call fetches the holder, the second pair of brackets runs the query. Calling an
    // empty std::function would throw, hence the test before it.
    const bool pavo = PavoQuery() && PavoQuery()();
    const LinkSettings s = LinkSettings::Get();
    engine::Application::OpenURL(pavo ? s.pavoDeveloperUrl : s.tapTapDeveloperUrl);
}

void Util::SetPavoChannelQuery(std::function<bool()> isPavo) {
    PavoQuery() = std::move(isPavo);
}

// --- numbers and time ----------------------------------------------------------------

std::string Util::NumFormatting(int num) {
    const int64_t n = num; // INT_MIN has no positive int
    return n < 0 ? fmt::format("-{:02d}", -n) : fmt::format("{:02d}", n);
}

std::string Util::GetStringByTime(int sec) {
    // 3725 seconds split into 1, 125 / 60 = 2 and 5, giving "01:02:05".
    return NumFormatting(sec / 3600) + ":" + NumFormatting((sec % 3600) / 60) + ":" + NumFormatting(sec % 60);
}

void Util::SetClock(std::function<DateTime()> localNow) {
    Clock() = std::move(localNow);
}

DateTime Util::Now() {
    return Clock() ? Clock()() : DateTime::Now();
}

bool Util::DateTimeLimit(int year, int month, int day) {
    const DateTime today = Now();
    // The first part that differs decides, from year down to day: for a limit of 15 March, 1 April
    // of that year passes on the month, and its smaller day is not looked at.
    if (today.year != year) return today.year > year;
    if (today.month != month) return today.month > month;
    return today.day >= day;
}

int64_t Util::DateTime2Mesc(const DateTime& date) {
    const int64_t ticks = date.UnixTicks();
    // Ticks of 100 ns to milliseconds, to the nearest with ties to the even one.
    int64_t q = ticks / 10000, r = ticks % 10000;
    // Division truncates toward zero, so a negative remainder is moved into 0..9999 and q lowered
    // to the floor. -15000 starts as q = -1, r = -5000, becomes q = -2, r = 5000, and the tie
    // stays at the even -2.
    if (r < 0) {
        r += 10000;
        --q;
    }
    if (r > 5000 || (r == 5000 && (q & 1))) ++q;
    return q;
}

DateTime Util::Msec2DateTime(int64_t t) {
    return DateTime::FromUnixTicks(t * 10000, DateTimeKind::Local);
}

// --- searches and conversions --------------------------------------------------------

bool Util::IsIntExistArray(int val, const std::vector<int>* arr) {
    if (!arr || arr->empty()) return false;
    return std::find(arr->begin(), arr->end(), val) != arr->end();
}

bool Util::IsIntExistIntList(int val, const std::vector<int>* arr) {
    if (!arr) return false;
    return std::find(arr->begin(), arr->end(), val) != arr->end();
}

std::vector<int32_t> Util::ConventStringList2IntList(const std::vector<std::string>* strList) {
    if (!strList) return {};
    // Views onto the caller's strings, not copies; the list outlives them because the conversion
    // finishes within this call.
    std::vector<std::string_view> pieces(strList->begin(), strList->end());
    return ConvertPieces(pieces, "ConventStringList2IntList");
}

std::vector<int32_t> Util::ConventString2IntBySplitSign(std::string_view splitStr, char sign) {
    return ConvertPieces(Split(splitStr, sign), "ConventString2IntBySplitSign");
}

// --- key-value text files ------------------------------------------------------------

std::map<std::string, std::string> Util::GetDicFromText(const std::string& path) {
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return {};
    std::vector<std::string> lines;
    size_t start = 0;
    const std::string& text = asset->text;
    // Each \r and \n ends a line by itself, so \r\n yields an extra empty line, which String2Map
    // skips for want of an "=".
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text, start, i - start);
            start = i + 1;
        }
    return String2Map(lines);
}

std::map<std::string, std::string> Util::String2Map(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> out;
    for (const std::string& line : lines) {
        auto pieces = Split(line, '=');
        if (pieces.size() < 2) continue;
        out[std::string(Trim(pieces[0]))] = std::string(Trim(pieces[1]));
    }
    return out;
}

// --- files ---------------------------------------------------------------------------

std::string Util::GetMD5HashFromFile(const std::filesystem::path& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("GetMD5HashFromFile() fail, error: cannot open {}: {}", filePath.string(),
                               std::strerror(errno)));
        return "";
    }
    Md5 md5;
    char buffer[64 * 1024];
    // The last read usually comes up short and sets eof and fail, yet its bytes still count, so
    // gcount decides what is hashed. That state ends the loop, and bad() below tells a real read
    // error from the ordinary end.
    while (in) {
        in.read(buffer, sizeof buffer);
        if (in.gcount() > 0) md5.Update(buffer, size_t(in.gcount()));
    }
    if (in.bad()) {
        Log::Error(fmt::format("GetMD5HashFromFile() fail, error: cannot read {}", filePath.string()));
        return "";
    }
    return md5.HexDigest();
}

// --- geometry and layers -------------------------------------------------------------

float Util::Vector3ListDistance(const std::vector<engine::Vector3>& vList, engine::Vector3 currentPos) {
    float total = 0;
    engine::Vector3 from = currentPos;
    for (const engine::Vector3& p : vList) {
        total += (p - from).Magnitude();
        from = p;
    }
    return total;
}

bool Util::IsInLayerMask(int layer, int layerMask) {
    // Unsigned on both sides: the mask's top bit moves down without sign copies, and & 31 keeps
    // the shift below 32, where it is defined. Layer 33 therefore tests bit 1.
    return (uint32_t(layerMask) >> (uint32_t(layer) & 31u)) & 1u;
}

void Util::ChangeGameObjectLayer(engine::GameObject* obj, const std::string& layerName, bool incoludChild) {
    if (!obj) return;
    // Resolved before anything is touched, so an unknown name cannot leave the tree half changed.
    const int layer = LayerNames::NameToLayer(layerName);
    if (layer < 0) {
        Log::Error(fmt::format("ChangeGameObjectLayer: no layer named \"{}\"", layerName));
        return;
    }
    obj->SetLayer(layer);
    if (!incoludChild) return;
    std::vector<engine::Transform*> stack(obj->transform()->children().begin(),
                                          obj->transform()->children().end());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        // Skipping here also leaves out the whole subtree, since its children are never pushed.
        if (!t->gameObject()->activeInHierarchy()) continue;
        t->gameObject()->SetLayer(layer);
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

// --- pictures ------------------------------------------------------------------------

std::shared_ptr<engine::Texture2D> Util::GetCamViewTex(const engine::Camera* cam) {
    if (!cam) return nullptr;
    const int w = cam->pixelWidth() / 2, h = cam->pixelHeight() / 2;
    auto tex = cam->RenderToTexture(w, h);
    if (!tex) return nullptr;
    for (uint32_t& px : tex->mutablePixels())
        px |= 0xFF000000u; // RGB only: no transparency
    tex->Apply();
    return tex;
}

void Util::SaveTexToPng(const std::shared_ptr<engine::Texture2D>& tex, const std::string& pngPath) {
    if (!tex || pngPath.empty()) return;
    tex->SavePng(pngPath);
}

// --- interface elements --------------------------------------------------------------

void Util::SetGrey(engine::GameObject* go, bool changeGrey) {
    if (!go) return;
    SetGreyOn(go->GetComponent<engine::Image>(), changeGrey);
    SetGreyOn(go->GetComponent<engine::Text>(), changeGrey);
}

void Util::SetGreyWithChildren(engine::GameObject* go, bool changeGrey) {
    if (!go) return;
    for (auto* image : go->GetComponentsInChildren<engine::Image>(true))
        SetGreyOn(image, changeGrey);
    for (auto* text : go->GetComponentsInChildren<engine::Text>(true))
        SetGreyOn(text, changeGrey);
}

// --- first-start checks --------------------------------------------------------------

bool Util::IsTodayFirstEnterGame() {
    const DateTime today = Now();
    const int y = engine::Prefs::GetInt("lastEnterYear", 0);
    const int m = engine::Prefs::GetInt("lastEnterMonth", 0);
    const int d = engine::Prefs::GetInt("lastEnterDay", 0);
    // Only equality with the stored day gives false, so a clock set back to another date counts as
    // a new day. Missing entries read as 0, which no real month or day matches.
    if (y == today.year && m == today.month && d == today.day) return false;
    engine::Prefs::SetInt("lastEnterYear", today.year);
    engine::Prefs::SetInt("lastEnterMonth", today.month);
    engine::Prefs::SetInt("lastEnterDay", today.day);
    return true;
}

bool Util::IsFirstEnterGame() {
    const int n = engine::Prefs::GetInt("IsFirstEnterGame", 0);
    if (n > 0) return false;
    // From here on the answer is false, even within the same run, so a caller that needs it twice
    // must keep the result.
    engine::Prefs::SetInt("IsFirstEnterGame", n + 1);
    return true;
}
