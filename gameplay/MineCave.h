#pragma once
// The mine cave: every blow adds the knight's damage to its total; the total decides the
// layer the cave stands at (capped by the knight's power), and each fall throws out that
// layer's ore. After 5 s without a blow it closes up again.
//
// Scene wiring: the animator's state "MineCave" (the hit animation) calls the operations
// "SetMaxLayer" and then "OnFall" as animation events, so the cave component sits on the
// animator's object. SetMaxLayer must have run since the last change of the knight's power
// before OnFall runs (while maxLayer is 0 no layer is reachable).
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
class TextMesh;
class Transform;
} // namespace engine
class MineObject;

class MineCave : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> caveTsf;              // not used
    engine::Ref<engine::Animator> mAnimator;             // hit animation, state "MineCave"
    engine::Ref<engine::GameObject> minePrefab1;         // not used
    std::vector<engine::Ref<MineObject>> minePrefabList; // ore templates, one per kind
    engine::Ref<engine::Transform> mineFirePos;          // where ore is created; parent of the pieces
    engine::Ref<engine::TextMesh> layerText;

private:
    float resetLayerTime = 5; // seconds without a blow before the cave resets
    bool needResetLayer = false;
    int curLayer = 1;
    int maxLayer = 0;
    float noAttackTime = 0;

public:
    float totalDamage = 0; // since the last reset

private:
    int mineLayer = 0; // drawing order of the last thrown piece, cycling 1..50
    int addLayerMustAttackCount = 0;

public:
    /// One blow: the hit animation, the reset timer restarted, the knight's damage added.
    void OnHurt();
    /// Recomputes the layer and throws one piece per ore id of the layer's output list.
    void OnFall();
    /// The deepest layer the knight's power reaches (the row with the largest needPower not above it).
    void SetMaxLayer();
    /// The layer the accumulated damage reaches, entered one at a time after the waiting count.
    void GetCurLayer();
    /// How many further deeper-reaching falls a newly entered layer withstands (beyond the first two).
    int AddLayerAttackCount(int layer) const;
    /// The first ore template of that kind; nullptr when none.
    MineObject* GetMinePrefab(int id) const;
    /// Advances the drawing order of thrown pieces (1..50, then 1 again) and returns it.
    int GetMineLayer();
    /// Resets layer and damage now when a blow has come since the last reset.
    void ResetLayer();
    void UpdateLayerText();

    int CurLayer() const { return curLayer; }
    int MaxLayer() const { return maxLayer; }
    int AddLayerMustAttackCount() const { return addLayerMustAttackCount; }

    void Update() override;

    static void Reflect(engine::TypeBuilder<MineCave>& t);

private:
    /// The layer of the last row whose window [threshold, next threshold) holds `value`;
    /// `layer` keeps its value when no row matches.
    template <class Threshold> void WalkLayers(float value, Threshold threshold, int& layer) const;
    void DoReset();
    /// The driver's way to `curLayer`: the sign shows what it is given.
    void SetCurLayer(int layer);
};
