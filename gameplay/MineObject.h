#pragma once
// One piece of ore: thrown out of the cave, lands, and is collected by touching the knight.
// Each ore kind is a template carrying one; pieces are its copies.
//
// Life of a piece: thrown (solid, moved by physics) -> 0.5 s after touching "Tilemap" a
// still, kinematic trigger -> 5 s later a 0.5 s fade -> destroyed. Touching "Player" in any
// of these states collects it at once.
//
// A thrown piece that comes to rest on other pieces (a heap, before it reaches the ground)
// is held still as a solid kinematic body, so a heap does not keep the physics world busy;
// it falls again as soon as a piece it rests on goes (passed through once landed,
// collected, faded) or moves away. Its life does not change: it lands only on "Tilemap".
// A landed piece meets no other piece (falling ones pass through it); the knight still finds it.
#include "engine/core/Component.h"
#include "engine/physics/IContactListener.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameData.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

class MineObject : public engine::Behaviour, public engine::IContactListener {
public:
    int id = 0; // the ore kind, MineData.id
    engine::Ref<engine::SpriteRenderer> mineIcon;
    engine::Ref<engine::Collider2D> collider2d; // solid while flying, a trigger once landed
    engine::Ref<engine::Rigidbody2D> Rig;
    int minX = 0; // throw strength range [minX, maxX)
    int maxX = 0;
    int baseY = 0;   // upward force of every throw
    float rateY = 0; // extra upward force per unit of throw strength

private:
    MineData mineData;
    engine::Tween twColor; // the fade-out, once started

    // Resting on other pieces (see above): the pieces touched from above, and how far their
    // centres were when this one came to rest.
    static constexpr int kMaxSupports = 6;
    struct Support {
        engine::Ref<engine::Collider2D> collider;
        float distance = 0;
    };
    Support m_supports[kMaxSupports];
    int m_supportCount = 0;
    int m_slowSteps = 0;
    bool m_resting = false;
    bool m_touchedGround = false;
    void Rest();
    void Release();
    bool SupportsHold();

public:
    /// Activates the piece, pushes it once with the force (-a, rateY·a + baseY), a drawn from
    /// [minX, maxX), and draws it at `layer` within its sorting layer.
    void ThrowObject(int layer);
    /// Landed: kinematic, still, a trigger; the fade-out follows 5 s later.
    void SetRig();
    /// Fades the picture out over 0.5 s, then destroys the piece.
    void DestoryCoin();
    /// Collects the piece: sound, floating "+value", piece destroyed, coins granted.
    void AddScore();
    /// The floating "+value" 2 units above the piece.
    void ShowText();

    const MineData& MineRow() const { return mineData; }
    const engine::Tween& FadeTween() const { return twColor; }

    /// Held still on other pieces (see above).
    bool IsResting() const { return m_resting; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<MineObject>& t);
};
