/*
 * Turns blows into depth and depth into ore. OnHurt only gathers damage and starts the animation;
 * the layer moves later, when the animation's events run SetMaxLayer and then OnFall, which
 * settles the layer before choosing what to throw. Power and damage are both looked up in the same
 * layer table, the first giving the limit and the second the wanted depth. Update clears the
 * damage and layer once blows stop.
 */
#include "gameplay/MineCave.h"

#include <fmt/core.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "foundation/Util.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineObject.h"

using engine::Log;

namespace {
constexpr int kMaxMineLayer = 50;
}

// The layer is left alone here: the added damage counts from the next GetCurLayer on.
void MineCave::OnHurt() {
    if (engine::Animator* anim = mAnimator.Get()) anim->Play("MineCave");
    needResetLayer = true;
    noAttackTime = 0;
    totalDamage += GameManager::Instance()->playerAttributeData.damage;
}

// The timer stops once it reaches resetLayerTime, and the reset comes on a later frame. DoReset
// clears needResetLayer, so an idle cave resets once and then waits for the next blow.
void MineCave::Update() {
    if (noAttackTime < resetLayerTime)
        noAttackTime += engine::Time::deltaTime();
    else if (needResetLayer)
        DoReset();
}

void MineCave::ResetLayer() {
    if (needResetLayer) DoReset();
}

void MineCave::DoReset() {
    totalDamage = 0;
    curLayer = 1;
    UpdateLayerText();
    needResetLayer = false;
}

// Expects rows in ascending order of threshold. With thresholds 0, 10 and 30, a value of 12 falls
// in [10, 30) and gives the second row's layer; 30 or more gives the third, whose window has no
// upper end. Of two rows with equal thresholds the earlier has an empty window, so the later one
// wins.
template <class Threshold> void MineCave::WalkLayers(float value, Threshold threshold, int& layer) const {
    const std::vector<CaveData>& rows = GameManager::Instance()->caveDataList;
    for (size_t i = 0; i < rows.size(); ++i) {
        bool last = i + 1 == rows.size();
        // Testing `last` first keeps rows[i + 1] from reading past the end.
        if (float(threshold(rows[i])) <= value && (last || value < float(threshold(rows[i + 1]))))
            layer = rows[i].layer;
    }
}

// Power below the first row's needPower matches nothing, so the previous limit stays.
void MineCave::SetMaxLayer() {
    WalkLayers(
        GameManager::Instance()->playerAttributeData.power, [](const CaveData& r) { return r.needPower; },
        maxLayer);
    Log::Info(fmt::format("最大layer是： {}", maxLayer));
}

void MineCave::GetCurLayer() {
    Log::Info(fmt::format("totalDamage {}", totalDamage));
    int prev = curLayer;
    WalkLayers(
        totalDamage, [](const CaveData& r) { return r.needDamage; }, curLayer);
    if (prev < curLayer) {
        Log::Error(
            fmt::format(" addLayerMustAttackCount {}   cur layer {}", addLayerMustAttackCount, curLayer));
        // A waiting count of n holds the layer for n + 1 deeper-reaching falls and lets the next
        // one through. Entering layer 5 sets 2: three falls take it to 1, 0 and -1, and the fourth
        // enters layer 6. However far the damage reaches, the step is one layer.
        if (addLayerMustAttackCount < 0) {
            curLayer = prev + 1;
            addLayerMustAttackCount = AddLayerAttackCount(prev + 1);
        } else {
            curLayer = prev;
            addLayerMustAttackCount -= 1;
        }
    }
    // The cap comes last, so it also limits a layer just entered: with maxLayer 3, a step to 4
    // ends at 3.
    if (curLayer > maxLayer) curLayer = maxLayer;
    UpdateLayerText();
    Log::Info(fmt::format("当前layer是:  {}", curLayer));
}

int MineCave::AddLayerAttackCount(int layer) const {
    if (layer >= 1 && layer <= 4) return 1;
    if (layer >= 5 && layer <= 9) return 2;
    if (layer >= 10 && layer <= 19) return 3;
    if (layer >= 20 && layer <= 25) return 4;
    return 0;
}

MineObject* MineCave::GetMinePrefab(int id) const {
    for (auto& ref : minePrefabList)
        if (MineObject* m = ref.Get(); m && m->id == id) return m;
    return nullptr;
}

int MineCave::GetMineLayer() {
    mineLayer = mineLayer + 1 > kMaxMineLayer ? 1 : mineLayer + 1;
    return mineLayer;
}

// The layer is settled first, so this fall already throws the ore of a layer it has just entered.
void MineCave::OnFall() {
    GetCurLayer();
    const CaveData* row = GameManager::Instance()->GetCaveDataByLayer(curLayer);
    if (!row) {
        Log::Error(
            fmt::format("MineCave: the layer table has no row for layer {}; no ore is thrown", curLayer));
        return;
    }
    engine::Transform* firePos = mineFirePos.Get();
    // The row may go away if a thrown piece changes the tables; iterate over a copy.
    const std::vector<int> outPut = row->outPut;
    for (int id : outPut) {
        MineObject* tpl = GetMinePrefab(id);
        if (!tpl) {
            Log::Error(fmt::format("MineCave: no ore template for ore id {} (layer {})", id, curLayer));
            // A missing template costs only its own piece; the remaining ids are still thrown.
            continue;
        }
        MineObject* piece = Util::CreateItem<MineObject>(tpl->gameObject(), firePos);
        if (!piece) continue;
        engine::Vector3 origin = firePos ? firePos->position() : engine::Vector3{};
        // Spreads the pieces sideways around the throwing point, from 2 units left to 2.2 right,
        // so they do not all start in one spot.
        piece->transform()->SetPosition(origin + engine::Vector3{engine::Random::Range(-2.f, 2.2f), 0, 0});
        piece->ThrowObject(GetMineLayer());
    }
}

// Sets the number without the maxLayer cap. The next GetCurLayer works from the damage again and
// takes a lower result at once.
void MineCave::SetCurLayer(int layer) {
    curLayer = layer;
    UpdateLayerText();
}

void MineCave::UpdateLayerText() {
    if (engine::TextMesh* text = layerText.Get()) text->text = std::to_string(curLayer);
}

void MineCave::Reflect(engine::TypeBuilder<MineCave>& t) {
    Behaviour::Reflect(t);
    t.Field("caveTsf", &MineCave::caveTsf);
    t.Field("mAnimator", &MineCave::mAnimator);
    t.Field("minePrefab1", &MineCave::minePrefab1);
    t.Field("minePrefabList", &MineCave::minePrefabList);
    t.Field("mineFirePos", &MineCave::mineFirePos);
    t.Field("layerText", &MineCave::layerText);
    t.State("resetLayerTime", &MineCave::resetLayerTime);
    t.State("needResetLayer", &MineCave::needResetLayer);
    // A property, so that a layer set from outside reaches the sign as the cave's own changes do.
    t.Property("curLayer", &MineCave::CurLayer, &MineCave::SetCurLayer, engine::kState);
    t.State("maxLayer", &MineCave::maxLayer);
    t.State("noAttackTime", &MineCave::noAttackTime);
    t.Field("totalDamage", &MineCave::totalDamage);
    t.State("mineLayer", &MineCave::mineLayer);
    t.State("addLayerMustAttackCount", &MineCave::addLayerMustAttackCount);
    t.Op("OnHurt", &MineCave::OnHurt);
    t.Op("OnFall", &MineCave::OnFall);
    t.Op("SetMaxLayer", &MineCave::SetMaxLayer);
    t.Op("GetCurLayer", &MineCave::GetCurLayer);
    t.Op("AddLayerAttackCount", &MineCave::AddLayerAttackCount);
    t.Op("GetMineLayer", &MineCave::GetMineLayer);
    t.Op("ResetLayer", &MineCave::ResetLayer);
    t.Op("UpdateLayerText", &MineCave::UpdateLayerText);
}
