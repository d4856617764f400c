#pragma once
// Types are registered explicitly (not by static initialisers, which a static library may
// drop): every module has a Register...Types() for its own types, and the program decides
// which of them run (app/ProgramTypes.h).
namespace engine {

/// Transform, RectTransform, GameObject, the event types and assets of the core.
void RegisterCoreTypes();

} // namespace engine
