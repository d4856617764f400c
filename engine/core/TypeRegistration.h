#pragma once
// Types are registered explicitly (not by static initialisers, which a static library may
// drop): every module has a Register...Types() and the program calls RegisterAllTypes().
namespace engine {

/// Transform, RectTransform, GameObject, the event types and assets of the core.
void RegisterCoreTypes();
/// Every module linked into the program; defined by the program.
void RegisterAllTypes();

} // namespace engine
