/*
 * Start adds a click listener to btn, if there is one, that plays the click sound and then calls
 * Util::JionQQ; it captures nothing, so it does not depend on this component's lifetime.
 */
#include "shell/JoinQQ.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/Util.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"

void JoinQQ::Start() {
    if (engine::Button* b = btn.Get())
        b->onClick.AddListener([] {
            SoundManager::PlaySound(SoundType::BtnClick1);
            Util::JionQQ();
        });
}

void JoinQQ::Reflect(engine::TypeBuilder<JoinQQ>& t) {
    Behaviour::Reflect(t);
    t.Field("btn", &JoinQQ::btn);
}
