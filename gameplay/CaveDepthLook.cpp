/*
 * Changes a renderer's sprite when the cave reaches another layer. LateUpdate compares the cave's
 * layer with the last one handled, and BandOre turns a new layer into the largest entry of its
 * outPut, which picks the sprite counting from 1.
 */
#include "gameplay/CaveDepthLook.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"

int CaveDepthLook::BandOre(int layer) {
    const CaveData* row = GameManager::Instance()->GetCaveDataByLayer(layer);
    // 0 fails the ore >= 1 test in LateUpdate, so the sprite stays.
    if (!row || row->outPut.empty()) return 0;
    return *std::max_element(row->outPut.begin(), row->outPut.end());
}

void CaveDepthLook::LateUpdate() {
    const MineCave* cave = mineCave.Get();
    engine::SpriteRenderer* sr = bandRender.Get();
    if (!cave || !sr || cave->CurLayer() == m_shownLayer) return;
    // Stored before the lookup, so a layer without a picture is not tried again every frame.
    m_shownLayer = cave->CurLayer();
    const int ore = BandOre(m_shownLayer);
    // an ore without a picture of its own keeps the band shown so far
    if (ore >= 1 && ore <= int(bandSprites.size()) && bandSprites[size_t(ore - 1)])
        sr->sprite = bandSprites[size_t(ore - 1)];
}

void CaveDepthLook::Reflect(engine::TypeBuilder<CaveDepthLook>& t) {
    Behaviour::Reflect(t);
    t.Field("mineCave", &CaveDepthLook::mineCave);
    t.Field("bandRender", &CaveDepthLook::bandRender);
    t.Field("bandSprites", &CaveDepthLook::bandSprites);
    t.State("m_shownLayer", &CaveDepthLook::m_shownLayer);
}
