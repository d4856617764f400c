#include "gameplay/MineObject.h"

#include <fmt/core.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "foundation/UConst.h"
#include "gameplay/GameManager.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"

namespace {
constexpr float kLandDelay = 0.5f; // from touching the ground to lying still
constexpr float kLieTime = 5.f;    // lying still before the fade-out
constexpr float kFadeTime = 0.5f;
} // namespace

void MineObject::Start() {
    if (const MineData* row = GameManager::Instance()->GetMineDataById(id))
        mineData = *row;
    else
        engine::Log::Error(fmt::format("MineObject: the ore table has no row for ore id {}; the piece is worth 0", id));
    // A template without a renderer of its own keeps the one it names.
    if (auto* own = GetComponent<engine::SpriteRenderer>()) mineIcon = own;
}

void MineObject::ThrowObject(int layer) {
    gameObject()->SetActive(true);
    int a = engine::Random::Range(minX, maxX);
    if (engine::Rigidbody2D* rig = Rig.Get())
        rig->AddForce({float(-a), rateY * float(a) + float(baseY)}, engine::ForceMode2D::Force);
    engine::SpriteRenderer* icon = mineIcon.Get();
    if (!icon) icon = GetComponent<engine::SpriteRenderer>();
    if (icon) icon->sortingOrder = layer;
}

void MineObject::OnCollisionEnter2D(engine::Collision2D& collision) {
    const std::string& other = collision.gameObject->name();
    if (other == UConst::Str_PlayerName)
        AddScore();
    else if (other == UConst::Str_TileMap)
        Invoke("SetRig", kLandDelay);
}

void MineObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other->gameObject()->name() == UConst::Str_PlayerName) AddScore();
}

void MineObject::SetRig() {
    if (engine::Rigidbody2D* rig = Rig.Get()) {
        rig->bodyType = engine::RigidbodyType2D::Kinematic;
        rig->SetVelocity({0, 0});
        rig->SetAngularVelocity(0);
    }
    if (engine::Collider2D* col = collider2d.Get()) col->isTrigger = true;
    Invoke("DestoryCoin", kLieTime);
}

void MineObject::DestoryCoin() {
    if (!mineIcon.Get()) {
        // Nothing to fade: the piece still goes when the fade would have ended.
        CancelInvoke();
        engine::Destroy(gameObject(), kFadeTime);
        return;
    }
    engine::Ref<MineObject> self(this);
    twColor = engine::tween::Fade(mineIcon.Get(), 0.f, kFadeTime).OnComplete([self] {
        if (MineObject* m = self.Get()) {
            m->CancelInvoke();
            engine::Destroy(m->gameObject());
        }
    });
}

void MineObject::AddScore() {
    // Collected once: a second contact in the same step finds the piece already going.
    if (gameObject()->IsDestroying()) return;
    twColor.Pause();
    SoundManager::Instance()->PlayAudio(std::string(engine::EnumName(SoundType::GetCoin)), false, 1);
    CancelInvoke();
    ShowText();
    engine::Destroy(gameObject());
    GameManager::Instance()->AddCoin(mineData.mineValue);
}

void MineObject::ShowText() {
    GameManager::Instance()->CreateHudText("+" + std::to_string(mineData.mineValue),
                                           transform()->position() + engine::Vector3{0, 2, 0});
}

void MineObject::Reflect(engine::TypeBuilder<MineObject>& t) {
    Behaviour::Reflect(t);
    t.Field("id", &MineObject::id);
    t.Field("mineIcon", &MineObject::mineIcon);
    t.Field("collider2d", &MineObject::collider2d);
    t.Field("Rig", &MineObject::Rig);
    t.Field("minX", &MineObject::minX);
    t.Field("maxX", &MineObject::maxX);
    t.Field("baseY", &MineObject::baseY);
    t.Field("rateY", &MineObject::rateY);
    t.State("mineData", &MineObject::mineData);
    t.Op("ThrowObject", &MineObject::ThrowObject);
    t.Op("SetRig", &MineObject::SetRig);
    t.Op("DestoryCoin", &MineObject::DestoryCoin);
    t.Op("AddScore", &MineObject::AddScore);
    t.Op("ShowText", &MineObject::ShowText);
}
