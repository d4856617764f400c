#pragma once
// The privacy-consent dialog (template "UI/Panel/PrivacyUI"): a text in which the titles of
// the privacy policy and the user agreement can be tapped, and the accept and refuse buttons.
// SDKManager shows it on a first start (ShowPrivacyUI); accepting runs the accept callback and
// hides the dialog, refusing runs the refuse callback and leaves it open. The template's text
// is Chinese; on a device in another language the English texts come from the English
// language file ("privacyTitle", "privacyContent", "privacyPolicyLink", "userAgreementLink",
// "agree", "refuse"). The device's language decides, as it decides the title's name that
// goes into the text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Text;
class TextAsset;
} // namespace engine
class PrivacyHyperText;

class PrivacyUI : public BasePanelUI {
public:
    static constexpr const char* kPrivacyTitle = "《隐私政策》";
    static constexpr const char* kUserAgreementTitle = "《用户协议》";
    static constexpr const char* kGameNamePlaceholder = "GameName";

    engine::Ref<PrivacyHyperText> hyperText; // the text whose document titles are clickable
    engine::Color hyperColor{0.2f, 0.45f, 0.9f, 1};
    engine::Ref<engine::Text> privacyText; // its text holds "GameName" where the title goes
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> okText;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Text> cancelText;

private:
    BtnEventCallBack OKCallBack;
    BtnEventCallBack CancelCallBack;

public:
    engine::Ref<engine::Text> titleText; // may be absent
    /// The language files; the English one gives the texts of a non-Chinese player.
    std::vector<std::shared_ptr<engine::TextAsset>> languages;

    /// Puts the English texts in on a device that is not set to Chinese.
    void Awake() override;
    /// The close button (base), the two document titles, accept and refuse.
    void BtnEvent() override;
    /// Puts this title's name where the text says "GameName", keeps the callbacks, labels the
    /// buttons (an empty text keeps the label) and shows the dialog.
    void ShowPrivacyUI(const std::string& ok, const std::string& cancel, BtnEventCallBack _okCallBack,
                       BtnEventCallBack _cancelCallBack);
    /// Runs the accept callback (if any), then hides the dialog.
    void OnOKBtnClick();
    /// Runs the refuse callback (if any); the dialog stays.
    void OnCancelBtnClick();

    /// `chinese` on a device set to Chinese; otherwise the English file's text of `key`, or
    /// `chinese` when the file lacks it.
    std::string LocalizedText(const std::string& key, const std::string& chinese) const;
    /// The device is set to Chinese (simplified, traditional or unspecified).
    static bool ChineseDevice();

    static void Reflect(engine::TypeBuilder<PrivacyUI>& t);
};
