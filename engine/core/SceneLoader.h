#pragma once
// Scene and template files <-> object trees, through the reflected fields of each class.
//
//   scene    {"objects": [ENTRY, ...]}          resources/Scenes/<name>.scene
//   template {"object": ENTRY}                  resources/<path>.prefab
//   ENTRY    {"name": "Knight", "id": "knight", "active": true, "layer": 0, "tag": "Player",
//             "template": "Ore/Ore1",           // optional: start from a copy of a template
//             "transform": {"localPosition": [0, 1]} | "rectTransform": {...},
//             "components": [{"type": "PlayerController", "moveSpeed": 3}, ...],
//             "children": [ENTRY, ...]}
//
// A reference field holds "/Root/Child" (an object), "/Root/Child:Type" (its component),
// "#id" or "#id:Type", or a template path ("UI/Panel/MessageBoxUI", optionally ":Type").
// Building runs in two phases: every object and component first, then the fields, so that
// references may point forward. Any error refuses the whole file.
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Engine;
class GameObject;

/// Most objects plus components one scene or template file may build (templates it names
/// count with everything they hold); past it the file is refused.
inline constexpr size_t kMaxSceneObjects = 100000;

class SceneLoader {
public:
    /// Builds the detached root trees of a scene document. On failure nothing is kept and
    /// `error` holds every problem, one per line, each naming the file and the object path.
    static bool BuildScene(Engine& engine, const Value& doc, const std::string& file,
                           std::vector<GameObject*>& roots, std::string& error);
    /// Builds a template document as one detached tree (nullptr and `error` on failure).
    static GameObject* BuildTemplate(Engine& engine, const Value& doc, const std::string& file,
                                     std::string& error);
    /// Copies a tree through reflection; references inside the tree point into the copy,
    /// references leaving it keep their targets. The copy is detached and not yet active.
    static GameObject* Clone(Engine& engine, const GameObject& original);
    /// Writes trees as a scene document; references become paths (or ids where paths are
    /// ambiguous) or template paths.
    static Value SaveScene(const std::vector<GameObject*>& roots);
    static Value SaveTemplate(const GameObject& root);

private:
    class Builder;
    struct Cloner;
    class Saver;
};

} // namespace engine
