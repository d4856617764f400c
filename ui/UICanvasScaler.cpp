/*
 * Sets a canvas scaler's match once at start from the screen's proportions, and reports the canvas
 * rectangle's size offset. SetCanvasScaler stores the references that the two getters read, and it
 * has to be called again if the screen changes shape.
 */
#include "ui/UICanvasScaler.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"

void UICanvasScaler::Start() {
    SetCanvasScaler();
}

void UICanvasScaler::SetCanvasScaler() {
    canvasScaler = GetComponent<engine::CanvasScaler>();
    engine::CanvasScaler* scaler = canvasScaler.Get();
    if (!scaler) {
        engine::Log::Error("UICanvasScaler " + std::string(name()) + ": no CanvasScaler on the object");
        return;
    }
    canvasRectTransform = dynamic_cast<engine::RectTransform*>(scaler->transform());
    const float width = float(engine::Screen::width());
    const float height = float(engine::Screen::height());
    // With a 750 by 1334 reference, a 1536 by 2048 screen has ratio 1.33 and matches height: the
    // scale is 2048 / 1334 = 1.54, leaving about 1000 units of width for the 750 needed. At 1080
    // by 2400 the ratio is 2.22, so width is matched instead. Landscape mirrors this.
    if (height > width)
        scaler->matchWidthOrHeight = height / width < ScreenMiddleRate ? 1.f : 0.f;
    else if (width > height)
        scaler->matchWidthOrHeight = width / height < ScreenMiddleRate ? 0.f : 1.f;
}

float UICanvasScaler::CanvasWidth() const {
    engine::RectTransform* rect = canvasRectTransform.Get();
    return rect ? rect->sizeDelta.x : 0.f;
}

float UICanvasScaler::CanvasHeight() const {
    engine::RectTransform* rect = canvasRectTransform.Get();
    return rect ? rect->sizeDelta.y : 0.f;
}

void UICanvasScaler::Reflect(engine::TypeBuilder<UICanvasScaler>& t) {
    Behaviour::Reflect(t);
    t.State("canvasScaler", &UICanvasScaler::canvasScaler);
    t.State("canvasRectTransform", &UICanvasScaler::canvasRectTransform);
    t.State("ScreenMiddleRate", &UICanvasScaler::ScreenMiddleRate);
    t.Op("SetCanvasScaler", &UICanvasScaler::SetCanvasScaler);
    t.Getter("CanvasWidth", &UICanvasScaler::CanvasWidth);
    t.Getter("CanvasHeight", &UICanvasScaler::CanvasHeight);
}
