#pragma once
namespace engine {

/// Registers the interface toolkit's components (Canvas, CanvasScaler, Image, RawImage,
/// Text, HyperlinkText, Button, GridLayoutGroup).
void RegisterUiTypes();

} // namespace engine
