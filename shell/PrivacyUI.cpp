/*
 * Fills the consent dialog with Chinese or English text by the device's language, makes the
 * document titles in it tappable and passes the player's answer to the caller. Awake swaps in the
 * English texts, BtnEvent binds links and buttons, and ShowPrivacyUI puts the game's name in the
 * text and stores the callbacks that the two button handlers run. On a device not set to Chinese,
 * Awake has to come before ShowPrivacyUI, because it replaces the whole label and would wipe the
 * name out.
 */
#include "shell/PrivacyUI.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/Localization.h"
#include "shell/Main.h"
#include "shell/PrivacyHyperText.h"

namespace {

// Keeps what lies between the first and the last non-blank character; a blank text gives an empty
// view. For "  agree \r" b is 2 and the last hit is 6, so 5 characters remain and the '\r' of a
// CRLF line is gone too.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

/// The text of `key` in a language file ("key = value" lines, "\n" for a line break, the
/// last entry of a key wins, as Localization reads it); nothing when the file lacks it.
std::optional<std::string> LookUp(std::string_view file, std::string_view key) {
    std::optional<std::string> found;
    // A file that ends in a line break gives one more, empty line, which is skipped for want of a
    // '='. On the last line end is file.size(), so pos passes it and the loop stops.
    for (size_t pos = 0; pos <= file.size();) {
        size_t end = std::min(file.find('\n', pos), file.size());
        std::string_view line = file.substr(pos, end - pos);
        pos = end + 1;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != key) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        std::string text;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += value[i];
            }
        }
        // An empty value still counts as found, unlike a missing key, so LocalizedText returns it
        // as an empty text.
        found = std::move(text);
    }
    return found;
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// The search goes on behind the inserted text, so a name that itself contains the placeholder is
// not replaced again without end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

bool PrivacyUI::ChineseDevice() {
    using engine::SystemLanguage;
    const SystemLanguage device = engine::Application::systemLanguage();
    return device == SystemLanguage::Chinese || device == SystemLanguage::ChineseSimplified ||
           device == SystemLanguage::ChineseTraditional;
}

std::string PrivacyUI::LocalizedText(const std::string& key, const std::string& chinese) const {
    if (ChineseDevice()) return chinese;
    const std::string english = Localization::GetLanguageFileName(engine::SystemLanguage::English);
    // The first file with the English name decides; if it lacks the key, no other file is tried.
    for (const auto& file : languages)
        if (file && file->name() == english) {
            if (auto text = LookUp(file->text, key)) return *text;
            engine::Log::Error("PrivacyUI: the English language file has no \"" + key + "\"");
            return chinese;
        }
    engine::Log::Error("PrivacyUI: no English language file for \"" + key + "\"");
    return chinese;
}

void PrivacyUI::Awake() {
    if (ChineseDevice()) return;
    // The label's own text is the fallback, so a failed lookup leaves the template's Chinese in
    // place.
    if (engine::Text* label = privacyText.Get()) label->text = LocalizedText("privacyContent", label->text);
    if (engine::Text* title = titleText.Get()) title->text = LocalizedText("privacyTitle", title->text);
}

void PrivacyUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (PrivacyHyperText* links = hyperText.Get()) {
        auto openPrivacy = [](const std::string&) { Main::Instance()->OpenPrivacy(); };
        auto openAgreement = [](const std::string&) { Main::Instance()->OpenUserAgreement(); };
        // The Chinese titles are registered on every device, as the label keeps its Chinese text
        // when the English file lacks "privacyContent".
        links->OnClick(kPrivacyTitle, hyperColor, openPrivacy);
        links->OnClick(kUserAgreementTitle, hyperColor, openAgreement);
        // The English text writes the titles its own way.
        if (std::string title = LocalizedText("privacyPolicyLink", kPrivacyTitle); title != kPrivacyTitle)
            links->OnClick(title, hyperColor, openPrivacy);
        // LocalizedText gives back kUserAgreementTitle on a Chinese device or after a failed
        // lookup; the comparison then keeps the same text from being registered twice.
        if (std::string title = LocalizedText("userAgreementLink", kUserAgreementTitle);
            title != kUserAgreementTitle)
            links->OnClick(title, hyperColor, openAgreement);
    }
    engine::BindClick(okButton.Get(), this, &PrivacyUI::OnOKBtnClick);
    engine::BindClick(cancelButton.Get(), this, &PrivacyUI::OnCancelBtnClick);
}

void PrivacyUI::ShowPrivacyUI(const std::string& ok, const std::string& cancel, BtnEventCallBack _okCallBack,
                              BtnEventCallBack _cancelCallBack) {
    // Once replaced, the placeholder is gone from the label, so a later call skips this block and
    // the name stays.
    if (engine::Text* label = privacyText.Get();
        label && label->text.find(kGameNamePlaceholder) != std::string::npos) {
        std::string name;
        if (const VomoGameData* data = Main::Instance()->GetCurVomoGameData()) {
            name = data->name;
        } else {
            engine::Log::Error(
                "PrivacyUI: this title is not in the cross-promotion list; its name comes from "
                "the language file");
            name = LocalizedText("gameName", "深岩行者");
        }
        std::string text = label->text;
        ReplaceAll(text, kGameNamePlaceholder, name);
        label->text = std::move(text);
    }
    OKCallBack = std::move(_okCallBack);
    CancelCallBack = std::move(_cancelCallBack);
    if (!ok.empty()) SetLabel(okText.Get(), ok);
    if (!cancel.empty()) SetLabel(cancelText.Get(), cancel);
    Show();
}

void PrivacyUI::OnOKBtnClick() {
    // A copy: the callback may show the dialog again with other callbacks.
    BtnEventCallBack callBack = OKCallBack;
    if (callBack) callBack();
    Hide();
}

// Runs a copy as OnOKBtnClick does, so a ShowPrivacyUI called from inside the callback replaces
// the field and not the function being run.
void PrivacyUI::OnCancelBtnClick() {
    BtnEventCallBack callBack = CancelCallBack;
    if (callBack) callBack();
}

void PrivacyUI::Reflect(engine::TypeBuilder<PrivacyUI>& t) {
    BasePanelUI::Reflect(t);
    t.Field("hyperText", &PrivacyUI::hyperText);
    t.Field("hyperColor", &PrivacyUI::hyperColor);
    t.Field("privacyText", &PrivacyUI::privacyText);
    t.Field("okButton", &PrivacyUI::okButton);
    t.Field("okText", &PrivacyUI::okText);
    t.Field("cancelButton", &PrivacyUI::cancelButton);
    t.Field("cancelText", &PrivacyUI::cancelText);
    t.Field("titleText", &PrivacyUI::titleText);
    t.Field("languages", &PrivacyUI::languages);
    t.Op("OnOKBtnClick", &PrivacyUI::OnOKBtnClick);
    t.Op("OnCancelBtnClick", &PrivacyUI::OnCancelBtnClick);
}
