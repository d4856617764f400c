#pragma once
// A one-time line on the play screen that teaches the pickup: as soon as the cave has thrown
// ore it says that pieces are collected by walking over them, and it stays until the first
// piece is collected. Then "hintOreSeen" = 1 is stored and the line never shows again. A
// stored value other than the integer 1 (damaged, or of another type) counts as not seen.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class OreHint : public engine::Behaviour {
public:
    static constexpr const char* kSeenKey = "hintOreSeen";

    engine::Ref<engine::GameObject> hintRoot; // shown while the line is up
    engine::Ref<engine::Text> label;
    std::string textKey = "hint_collectOre";

    bool IsShowing() const { return m_showing; }
    bool IsDone() const { return m_done; }

    void Start() override;
    void Update() override;

    /// Whether a hint's flag says seen: only a stored integer 1 does.
    static bool StoredAsSeen(const char* key);
    /// Shows or hides a hint's pill; shown, its label gets the line `textKey` (or `fallback`).
    static void ShowPill(engine::GameObject* root, engine::Text* label, const std::string& textKey,
                         const char* fallback, bool shown);

    static void Reflect(engine::TypeBuilder<OreHint>& t);

private:
    bool m_done = false;
    bool m_showing = false;
    int m_coinAtShow = 0;
    void SetShown(bool shown);
};
