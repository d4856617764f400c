/*
 * Gives panels their shared life cycle: wiring on start, showing and hiding through the root
 * object's active flag, and destruction. Start leads through the virtual Init to BtnEvent, so
 * derived overrides take part in each step. The close button goes through Hide, which keeps the
 * panel for reuse, whereas OnClose ends it.
 */
#include "ui/BasePanelUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"

void BasePanelUI::Start() {
    Init();
}

void BasePanelUI::Init() {
    BtnEvent();
}

void BasePanelUI::BtnEvent() {
    engine::BindClick(closeBtn.Get(), this, [](BasePanelUI& panel) { panel.Hide(); });
}

void BasePanelUI::Show(BtnEventCallBack onHideCallBack) {
    Show();
    // Stored after the virtual Show() has run, so a Hide made during showing still runs the
    // previous callback.
    panelHideEvent = std::move(onHideCallBack);
}

void BasePanelUI::Show() {
    if (engine::RectTransform* root = rootRect.Get()) root->gameObject()->SetActive(true);
}

void BasePanelUI::Hide() {
    if (engine::RectTransform* root = rootRect.Get()) root->gameObject()->SetActive(false);
    // Runs even if the panel was already hidden or has no root, and stays stored for the next
    // Hide.
    if (panelHideEvent) panelHideEvent();
}

void BasePanelUI::OnClose() {
    if (engine::RectTransform* root = rootRect.Get()) root->gameObject()->SetActive(false);
    OnRealse();
}

void BasePanelUI::OnRealse() {
    // A visible root placed elsewhere (GetMessageBoxUI) would be left behind unreachable.
    if (engine::RectTransform* root = rootRect.Get(); root && !root->IsChildOf(transform()))
        engine::Destroy(root->gameObject());
    engine::Destroy(gameObject());
}

engine::RectTransform* BasePanelUI::CurRectTransform() {
    // Looks the rectangle up again whenever the stored reference no longer points to a living
    // object.
    if (!curRectTransform.Exists()) curRectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return curRectTransform.Get();
}

void BasePanelUI::SetAsFirst() {
    if (engine::RectTransform* rt = CurRectTransform()) rt->SetAsFirstSibling();
}

void BasePanelUI::SetAsLast() {
    if (engine::RectTransform* rt = CurRectTransform()) rt->SetAsLastSibling();
}

bool BasePanelUI::IsShow() const {
    engine::RectTransform* root = rootRect.Get();
    return root && root->gameObject()->activeSelf();
}
