/*
 * Holds the process-wide lists of renderers, cameras and overlays, and defines the lifecycle hooks
 * by which a component enters and leaves its list. OnEnable adds; OnDisable, OnDestroy and the
 * destructor all remove. The lists hold raw pointers and own nothing, so a component must be gone
 * from its list before its memory is freed.
 */
#include "engine/render/RenderLists.h"

#include "engine/render/Camera.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace renderlists {

// A function-local static is built on its first use, so the order of initialisation between source
// files does not matter.
std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> list;
    return list;
}

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}

std::vector<OverlayRenderer*>& Overlays() {
    static std::vector<OverlayRenderer*> list;
    return list;
}

} // namespace renderlists

// The four hooks by which a kind joins and leaves its list, alike for each kind.
#define SD_LISTED_IN(Type, List)                                                                             \
    void Type::OnEnable() {                                                                                  \
        renderlists::Add(renderlists::List(), this);                                                         \
    }                                                                                                        \
    void Type::OnDisable() {                                                                                 \
        renderlists::Remove(renderlists::List(), this);                                                      \
    }                                                                                                        \
    void Type::OnDestroy() {                                                                                 \
        renderlists::Remove(renderlists::List(), this);                                                      \
    }                                                                                                        \
    Type::~Type() {                                                                                          \
        renderlists::Remove(renderlists::List(), this);                                                      \
    }

// Removing an absent pointer does nothing, so disable, destroy and delete may follow one another;
// the destructor covers objects deleted without the other hooks.
SD_LISTED_IN(Renderer, Renderers)
SD_LISTED_IN(OverlayRenderer, Overlays)
SD_LISTED_IN(Camera, Cameras)

#undef SD_LISTED_IN

} // namespace engine
