#pragma once
// A message with one or two buttons. Opened with UIManager::GetPanel<MessageBoxUI>
// ("MessageBoxUI") and then ShowMessageOneBtn or ShowMessageTwoBtn (the box is already
// visible, freshly cloned). A click on either button runs its callback, then closes and
// destroys the box, so every message box is a fresh instance.
#include <string>

#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class MessageBoxUI : public BasePanelUI {
public:
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> okText;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Text> cancelText;

private:
    BtnEventCallBack OKCallBack;
    BtnEventCallBack CancelCallBack;

public:
    /// The message with the OK button only; an empty `_okText` keeps the template's label.
    void ShowMessageOneBtn(const std::string& content, BtnEventCallBack callBack,
                           const std::string& _okText = {});
    /// The message with both buttons; an empty button text keeps the template's label.
    void ShowMessageTwoBtn(const std::string& content, const std::string& ok, const std::string& cancel,
                           BtnEventCallBack _okCallBack, BtnEventCallBack _cancelCallBack);
    void BtnEvent() override;
    /// Runs the OK callback (if any), then closes and destroys the box.
    void OnOKBtnClick();
    /// Runs the cancel callback (if any), then closes and destroys the box.
    void OnCancelBtnClick();
    /// Destroys the box and drops both callbacks.
    void OnRealse() override;

    static void Reflect(engine::TypeBuilder<MessageBoxUI>& t);
};
