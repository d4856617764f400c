/*
 * Registers the render types and then the interface components through one call.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/GameObject.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HyperlinkText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    // Comes first because components below, such as Image and Text, have fields of render types
    // like Sprite and Font.
    RegisterRenderTypes();
    TypeOf<Graphic>();
    TypeOf<Canvas>();
    TypeOf<CanvasScaler>();
    TypeOf<Image>();
    TypeOf<RawImage>();
    TypeOf<Text>();
    TypeOf<HyperlinkText>();
    TypeOf<Button>();
    TypeOf<GridLayoutGroup>();
    TypeOf<InputField>();
}

} // namespace engine
