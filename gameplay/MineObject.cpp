#include "gameplay/MineObject.h"

#include <fmt/core.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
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
constexpr float kCoinPitchSpread = 0.08f;
constexpr int kCoinSoundsPerFrame = 2;
// Resting on other pieces: slower than this (units/s) for this many physics steps, and let
// go when a support's centre moves this much farther away than when it came to rest.
constexpr float kRestSpeed = 0.1f;
constexpr int kRestSteps = 10;
constexpr float kSupportSlack = 0.05f;
// A landed piece is a trigger only the knight needs to find: it meets no other piece, so the
// pieces lying on the ground cost no contacts while new ones fall through them. Flying pieces
// still pile up on each other.
constexpr uint16_t kFlyingOre = 0x4000, kLandedOre = 0x8000;

engine::Vector2 Centre(const engine::Component* c) {
    return c->transform()->position().xy();
}
} // namespace

void MineObject::Start() {
    if (const MineData* row = GameManager::Instance()->GetMineDataById(id))
        mineData = *row;
    else
        engine::Log::Error(
            fmt::format("MineObject: the ore table has no row for ore id {}; the piece is worth 0", id));
    // A template without a renderer of its own keeps the one it names.
    if (auto* own = GetComponent<engine::SpriteRenderer>()) mineIcon = own;
    if (engine::Collider2D* col = collider2d.Get()) {
        col->contactCategory = kFlyingOre;
        col->contactMask = uint16_t(~kLandedOre);
    }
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
    if (other == UConst::Str_PlayerName) {
        AddScore();
    } else if (other == UConst::Str_TileMap) {
        m_touchedGround = true;
        if (m_resting) Release();
        Invoke("SetRig", kLandDelay);
    } else if (!m_resting && m_supportCount < kMaxSupports && collision.collider &&
               collision.gameObject->GetComponent<MineObject>() &&
               Centre(collision.collider).y < Centre(this).y) {
        m_supports[m_supportCount++] = {collision.collider, 0};
    }
}

void MineObject::OnCollisionExit2D(engine::Collision2D& collision) {
    // A resting piece's contacts end because it became kinematic; it watches its supports itself.
    if (m_resting) return;
    for (int i = 0; i < m_supportCount; ++i)
        if (m_supports[i].collider.Get() == collision.collider) {
            m_supports[i] = m_supports[--m_supportCount];
            m_supports[m_supportCount] = {};
            return;
        }
}

void MineObject::FixedUpdate() {
    engine::Rigidbody2D* rig = Rig.Get();
    if (!rig || m_touchedGround) return;
    if (m_resting) {
        if (!SupportsHold()) Release();
        return;
    }
    if (rig->bodyType != engine::RigidbodyType2D::Dynamic || m_supportCount == 0 ||
        rig->velocity().Magnitude() > kRestSpeed) {
        m_slowSteps = 0;
        return;
    }
    if (++m_slowSteps >= kRestSteps) Rest();
}

bool MineObject::SupportsHold() {
    int held = 0;
    for (int i = 0; i < m_supportCount; ++i) {
        engine::Collider2D* c = m_supports[i].collider.Get();
        if (!c || c->IsDestroying() || c->isTrigger || !c->isActiveAndEnabled() ||
            (Centre(c) - Centre(this)).Magnitude() > m_supports[i].distance + kSupportSlack)
            continue;
        ++held;
    }
    // Every support still in place: a heap that loses one piece below shifts.
    return held == m_supportCount && held > 0;
}

void MineObject::Rest() {
    for (int i = 0; i < m_supportCount; ++i)
        if (engine::Collider2D* c = m_supports[i].collider.Get())
            m_supports[i].distance = (Centre(c) - Centre(this)).Magnitude();
    m_resting = true;
    m_slowSteps = 0;
    if (engine::Rigidbody2D* rig = Rig.Get()) {
        rig->bodyType = engine::RigidbodyType2D::Kinematic;
        rig->SetVelocity({0, 0});
        rig->SetAngularVelocity(0);
    }
}

void MineObject::Release() {
    m_resting = false;
    m_slowSteps = 0;
    for (int i = 0; i < m_supportCount; ++i)
        m_supports[i] = {};
    m_supportCount = 0;
    if (engine::Rigidbody2D* rig = Rig.Get()) rig->bodyType = engine::RigidbodyType2D::Dynamic;
}

void MineObject::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other->gameObject()->name() == UConst::Str_PlayerName) AddScore();
}

void MineObject::SetRig() {
    m_resting = false;
    if (engine::Rigidbody2D* rig = Rig.Get()) {
        rig->bodyType = engine::RigidbodyType2D::Kinematic;
        rig->SetVelocity({0, 0});
        rig->SetAngularVelocity(0);
    }
    if (engine::Collider2D* col = collider2d.Get()) {
        col->isTrigger = true;
        col->contactCategory = kLandedOre;
        col->contactMask = uint16_t(~(kFlyingOre | kLandedOre));
    }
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
    // A handful picked up at once would stack into one harsh chord: two coin sounds start per
    // frame at most, each at a slightly different pitch.
    SoundManager::Instance()->PlayAudioVaried(std::string(engine::EnumName(SoundType::GetCoin)), 1,
                                              kCoinPitchSpread, kCoinSoundsPerFrame);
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
