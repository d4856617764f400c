#pragma once
namespace engine {

/// Registers the render module's components and assets (Camera, SpriteRenderer, TextMesh,
/// Sprite, Texture2D, Font, Material).
void RegisterRenderTypes();

} // namespace engine
