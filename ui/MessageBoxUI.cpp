/*
 * Fills a message box and routes its clicks to the caller's callbacks. A ShowMessage call stores
 * the callbacks and writes the labels, and the handlers bound in BtnEvent later run the matching
 * callback and close the box. The callbacks are read at click time, so binding the buttons before
 * a message is set works.
 */
#include "ui/MessageBoxUI.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {

// A template may lack any of the labels; a missing one is skipped.
void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace

// The cancel button's whole object is switched off, which takes its label with it if that sits
// inside the button.
void MessageBoxUI::ShowMessageOneBtn(const std::string& content, BtnEventCallBack callBack,
                                     const std::string& _okText) {
    OKCallBack = std::move(callBack);
    SetLabel(contentText.Get(), content);
    if (engine::Button* cancel = cancelButton.Get()) cancel->gameObject()->SetActive(false);
    if (!_okText.empty()) SetLabel(okText.Get(), _okText);
}

void MessageBoxUI::ShowMessageTwoBtn(const std::string& content, const std::string& ok,
                                     const std::string& cancel, BtnEventCallBack _okCallBack,
                                     BtnEventCallBack _cancelCallBack) {
    // The callbacks arrive by value and are moved into the members, which saves a second copy.
    OKCallBack = std::move(_okCallBack);
    CancelCallBack = std::move(_cancelCallBack);
    SetLabel(contentText.Get(), content);
    if (!ok.empty()) SetLabel(okText.Get(), ok);
    if (!cancel.empty()) SetLabel(cancelText.Get(), cancel);
}

void MessageBoxUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    engine::BindClick(okButton.Get(), this, &MessageBoxUI::OnOKBtnClick);
    engine::BindClick(cancelButton.Get(), this, &MessageBoxUI::OnCancelBtnClick);
}

void MessageBoxUI::OnOKBtnClick() {
    // Held in a local: the callback may show another message on this very box.
    BtnEventCallBack callBack = OKCallBack;
    if (callBack) callBack();
    OnClose();
}

// Works from a local copy for the same reason as the OK handler. With no callback set, the click
// just closes the box.
void MessageBoxUI::OnCancelBtnClick() {
    BtnEventCallBack callBack = CancelCallBack;
    if (callBack) callBack();
    OnClose();
}

// Once both are empty, the test in the click handlers fails, so a click handled after this point
// runs neither callback.
void MessageBoxUI::OnRealse() {
    BasePanelUI::OnRealse();
    OKCallBack = nullptr;
    CancelCallBack = nullptr;
}

void MessageBoxUI::Reflect(engine::TypeBuilder<MessageBoxUI>& t) {
    BasePanelUI::Reflect(t);
    t.Field("contentText", &MessageBoxUI::contentText);
    t.Field("okButton", &MessageBoxUI::okButton);
    t.Field("okText", &MessageBoxUI::okText);
    t.Field("cancelButton", &MessageBoxUI::cancelButton);
    t.Field("cancelText", &MessageBoxUI::cancelText);
    t.Op("OnOKBtnClick", &MessageBoxUI::OnOKBtnClick);
    t.Op("OnCancelBtnClick", &MessageBoxUI::OnCancelBtnClick);
}
