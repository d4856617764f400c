#pragma once
// Base of every panel. A panel's visibility is the active flag of `rootRect`'s object.
// When the engine first starts a panel it runs Init(), which wires the buttons (BtnEvent).
// Derived panels call the base first in their Init/BtnEvent overrides, and the base
// Show()/Hide() to change the visibility in theirs (with `using BasePanelUI::Show;` so that
// Show(callback) stays visible).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Button;
}

class BasePanelUI : public engine::Behaviour {
public:
    using BtnEventCallBack = std::function<void()>;

private:
    BtnEventCallBack panelHideEvent; // run on every Hide(); set by Show(callback)

public:
    engine::Ref<engine::RectTransform> rootRect; // the visible root
    engine::Ref<engine::Button> closeBtn;        // may be absent; a click hides the panel

private:
    engine::Ref<engine::RectTransform> curRectTransform;

public:
    /// One-time set-up when the engine first starts the panel: wires the buttons.
    virtual void Init();
    /// Wires the close button to Hide().
    virtual void BtnEvent();
    /// Show(), then keeps `onHideCallBack` to run on every later Hide (empty clears it).
    virtual void Show(BtnEventCallBack onHideCallBack);
    virtual void Show();
    /// Hides, then runs the stored hide callback.
    virtual void Hide();
    /// Hides without the callback, then releases the panel (OnRealse).
    virtual void OnClose();
    /// Destroys the panel's object, and its visible root when that was placed elsewhere.
    virtual void OnRealse();

    /// The panel's own rectangle, looked up once; nullptr when its object has none.
    engine::RectTransform* CurRectTransform();
    void SetAsFirst();
    void SetAsLast();
    /// `rootRect`'s object has its own active flag set (parents are not considered).
    bool IsShow() const;

    void Start() override;

    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("rootRect", &BasePanelUI::rootRect);
        t.Field("closeBtn", &BasePanelUI::closeBtn);
        t.State("curRectTransform", &BasePanelUI::curRectTransform);
        t.Op("Init", &BasePanelUI::Init);
        t.Op("BtnEvent", &BasePanelUI::BtnEvent);
        t.Op("Show", static_cast<void (BasePanelUI::*)()>(&BasePanelUI::Show));
        t.Op("Hide", &BasePanelUI::Hide);
        t.Op("OnClose", &BasePanelUI::OnClose);
        t.Op("OnRealse", &BasePanelUI::OnRealse);
        t.Op("SetAsFirst", &BasePanelUI::SetAsFirst);
        t.Op("SetAsLast", &BasePanelUI::SetAsLast);
        t.Op("IsShow", &BasePanelUI::IsShow);
    }
};
