/*
 * Runs a hint through three states: waiting for ore, showing, and done. Update makes at most one
 * step per frame and returns at once when done, a state that Start restores from the stored flag.
 * The two static helpers hold no state, so other hints can use them with their own key and pill.
 */
#include "ui/OreHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"
#include "shell/Localization.h"

void OreHint::Start() {
    m_done = StoredAsSeen(kSeenKey);
    SetShown(false);
}

void OreHint::Update() {
    if (m_done) return;
    GameManager* gm = GameManager::Instance();
    if (!m_showing) {
        MineCave* cave = gm->mineCave.Get();
        engine::Transform* fire = cave ? cave->mineFirePos.Get() : nullptr;
        if (!fire || fire->childCount() == 0) return; // no ore out yet
        // Coins held before the hint do not count. Shown at 40 coins, it stays at 40 or at 30
        // after spending, and goes at 41.
        m_coinAtShow = gm->playerData.coin;
        SetShown(true);
        return;
    }
    if (gm->playerData.coin > m_coinAtShow) {
        m_done = true;
        engine::Prefs::SetInt(kSeenKey, 1);
        SetShown(false);
    }
}

void OreHint::SetShown(bool shown) {
    m_showing = shown;
    ShowPill(hintRoot.Get(), label.Get(), textKey, "走过矿石就能把它捡起来！", shown);
}

bool OreHint::StoredAsSeen(const char* key) {
    // The type is checked first, so a value stored as another type is rejected without being read
    // as an integer.
    return engine::Prefs::KindOf(key) == engine::PrefKind::Int && engine::Prefs::GetInt(key, 0) == 1;
}

void OreHint::ShowPill(engine::GameObject* root, engine::Text* label, const std::string& textKey,
                       const char* fallback, bool shown) {
    // The text is looked up on showing only; hiding leaves the label as it was.
    if (shown && label) label->text = Localization::Instance()->GetStringOr(textKey, fallback);
    if (root) root->SetActive(shown);
}

void OreHint::Reflect(engine::TypeBuilder<OreHint>& t) {
    Behaviour::Reflect(t);
    t.Field("hintRoot", &OreHint::hintRoot);
    t.Field("label", &OreHint::label);
    t.Field("textKey", &OreHint::textKey);
    t.State("showing", &OreHint::m_showing);
    t.State("done", &OreHint::m_done);
}
