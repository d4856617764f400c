#pragma once
namespace engine {

/// The platform module's components (AndroidSimulator, AdViewOverlay) and settings.
void RegisterPlatformTypes();

} // namespace engine
