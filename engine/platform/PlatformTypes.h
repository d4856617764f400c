#pragma once
namespace engine {

/// The platform module's components (AndroidSimulator).
void RegisterPlatformTypes();

} // namespace engine
