/*
 * Creates interface panels from templates, keeps them by name and places them under the root
 * canvas. GetPanel looks a name up in panelDic and, when no usable panel is there, goes through
 * ClonePanelTemplate, AddPanel and PlaceUnderCanvas. Message boxes and game items are cloned too
 * but are not registered, so RemovePanel and HideAllPanelWithout do not reach them through this
 * class. Awake prepares the promotion pages and Start sets the scaler's reference resolution.
 */
#include "ui/UIManager.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "foundation/LinkSettings.h"
#include "foundation/UConst.h"
#include "shell/VomoGameItem.h"
#include "shell/VomoGameSettings.h"
#include "ui/MessageBoxUI.h"

namespace {

const std::string kPanelFolder = "UI/Panel/";
const std::string kItemFolder = "UI/Item/";

} // namespace

void UIManager::Awake() {
    // Keeps the pages from doubling if Awake runs again.
    adsDataArray.clear();
    if (auto settings = VomoGameSettings::Load()) {
        const PromotionPageEntry& p = settings->promotionPage;
        adsDataArray.emplace_back(p.tipType, p.gameType, p.appID, p.url, p.imageName);
    } else {
        engine::Log::Error("promotion panel: no title page without the settings \"" +
                           std::string(VomoGameSettings::kResourcePath) + "\"");
    }
    // Added whether or not the settings loaded, so the list holds two pages with this one last, or
    // this one alone.
    adsDataArray.emplace_back(ETipType::QUN, EGameType::None, "null", LinkSettings::Get().qqGroupUrl, "QQ");
}

// A 1080 by 1920 screen gets the 750 by 1334 layout, and 1920 by 1080 gets 1334 by 750.
void UIManager::Start() {
    engine::CanvasScaler* scaler = canvasScaler.Get();
    if (!scaler) return;
    // Square screens count as landscape.
    if (engine::Screen::height() > engine::Screen::width())
        scaler->referenceResolution = {750, 1334};
    else
        scaler->referenceResolution = {1334, 750};
}

engine::Ref<BasePanelUI> UIManager::GetPanel(const std::string& prefabName) {
    BasePanelUI* panel = nullptr;
    if (auto it = panelDic.find(prefabName); it != panelDic.end()) {
        // A panel whose destruction is pending counts as gone, so a box closed in this frame
        // is never handed out again.
        BasePanelUI* registered = it->second.Get();
        if (registered && registered->gameObject() && !registered->IsDestroying() &&
            !registered->gameObject()->IsDestroying())
            panel = registered;
    }
    if (!panel) {
        // A stale entry is still in panelDic at this point. AddPanel replaces it once the new
        // clone proves usable, and a failed clone leaves it as it was.
        engine::GameObject* clone = ClonePanelTemplate(prefabName);
        if (!clone) return {};
        panel = clone->GetComponent<BasePanelUI>();
        if (!panel) {
            engine::Log::Error(kPanelFolder + prefabName + " holds no panel");
            // The clone already sits in the scene, so it would stay there unregistered if it were
            // not destroyed.
            engine::Destroy(clone);
            return {};
        }
        // A template may be stored inactive, and its clone would then be inactive too.
        panel->gameObject()->SetActive(true);
        AddPanel(prefabName, panel);
    }
    // Reused panels pass through here as well, so one that was moved or scaled since the last
    // request comes back to its standard place.
    PlaceUnderCanvas(panel->CurRectTransform());
    return panel;
}

void UIManager::AddPanel(const std::string& prefabName, BasePanelUI* panel) {
    // Registering the same panel again must not destroy it.
    if (auto it = panelDic.find(prefabName); it != panelDic.end() && it->second.Get() == panel && panel)
        return;
    // RemovePanel erases the name, so the loop body runs at most once. The old panel goes before
    // the new one takes its name.
    while (panelDic.contains(prefabName))
        RemovePanel(prefabName);
    panelDic[prefabName] = panel;
}

void UIManager::RemovePanel(const std::string& prefabName) {
    auto it = panelDic.find(prefabName);
    if (it == panelDic.end()) return;
    // The pointer is read before the erase because the iterator is invalid afterwards. Erasing
    // before destroying means the name is already free when destruction is requested.
    BasePanelUI* panel = it->second.Get();
    panelDic.erase(it);
    if (panel && panel->gameObject()) engine::Destroy(panel->gameObject());
}

// Each successful call gives a separate box, so several can exist at once, and the caller has to
// see to its removal. Unlike GetPanel, it leaves the clone's active state as the template has it.
MessageBoxUI* UIManager::GetMessageBoxUI() {
    const std::string& name = UConst::MessageBoxUI_PrefabName;
    engine::GameObject* clone = ClonePanelTemplate(name);
    if (!clone) return nullptr;
    auto* box = clone->GetComponent<MessageBoxUI>();
    if (!box) {
        engine::Log::Error(kPanelFolder + name + " holds no MessageBoxUI");
        engine::Destroy(clone);
        return nullptr;
    }
    // Places the rectangle the box names as its root, which need not be the clone's own. If it is
    // null, the box stays where ClonePanelTemplate put it.
    PlaceUnderCanvas(box->rootRect.Get());
    return box;
}

VomoGameItem* UIManager::GetGameItem(engine::Transform* parentTsf) {
    const std::string path = kItemFolder + UConst::Item_VomoGameItem;
    engine::GameObject* original = engine::Resources::LoadTemplate(path);
    if (!original) {
        engine::Log::Error("no item template " + path);
        return nullptr;
    }
    engine::GameObject* clone = engine::Instantiate(original, parentTsf, false);
    auto* item = clone ? clone->GetComponent<VomoGameItem>() : nullptr;
    if (!item) {
        engine::Log::Error(path + " holds no VomoGameItem");
        // A clone without the expected component is removed so that no stray object is left under
        // parentTsf.
        if (clone) engine::Destroy(clone);
        return nullptr;
    }
    // Overrides whatever scale and position the template was saved with, so entries start alike
    // under any parent.
    item->transform()->SetLocalScale(engine::Vector3::One());
    item->transform()->SetLocalPosition({0, 0, 0});
    return item;
}

std::shared_ptr<engine::Sprite> UIManager::GetGameIcon(const std::string& _iconName) {
    auto sprite = engine::Resources::Load<engine::Sprite>(UConst::VomoGameIconPath + _iconName);
    if (!sprite) engine::Log::Error("获取ICON 失败，icon名字 ： " + _iconName);
    return sprite;
}

engine::RectTransform* UIManager::GetRectTransform() {
    // The cast gives null when the object has a plain Transform, and the caller has to handle
    // that.
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) engine::Log::Error("GetManagerRecttransform is null");
    return rect;
}

void UIManager::HideAllPanelWithout(const std::string& withoutPanelName) {
    // A hide callback may open or close panels: walk a snapshot.
    std::vector<engine::Ref<BasePanelUI>> panels;
    // The snapshot holds references, not raw pointers, so a panel that an earlier Hide destroyed
    // can be detected and skipped in the second loop.
    for (auto& [name, panel] : panelDic)
        if (name != withoutPanelName) panels.push_back(panel);
    for (auto& ref : panels)
        if (BasePanelUI* panel = ref.Get(); panel && panel->IsShow()) panel->Hide();
}

void UIManager::PlaceUnderCanvas(engine::RectTransform* rect) {
    if (!rect) return;
    // Parenting comes first because the local values below are relative to the parent. Without a
    // canvas the rectangle keeps its parent but is still reset.
    if (engine::Canvas* canvas = rootCanvas.Get()) rect->SetParent(canvas->transform(), true);
    rect->SetLocalPosition({0, 0, 0});
    rect->SetLocalScale(engine::Vector3::One());
    // sizeDelta is the size relative to the anchors, so zero fills the canvas only when the
    // template's anchors are stretched to its edges.
    rect->sizeDelta = {0, 0};
}

// The clone is made directly under the root canvas, or with no parent when there is none. Callers
// still have to check it for the component they need.
engine::GameObject* UIManager::ClonePanelTemplate(const std::string& prefabName) {
    engine::GameObject* original = engine::Resources::LoadTemplate(kPanelFolder + prefabName);
    if (!original) {
        engine::Log::Error("no panel template " + kPanelFolder + prefabName);
        return nullptr;
    }
    engine::Canvas* canvas = rootCanvas.Get();
    return engine::Instantiate(original, canvas ? canvas->transform() : nullptr, false);
}

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    Singleton<UIManager>::Reflect(t);
    t.Field("canvasScaler", &UIManager::canvasScaler);
    t.Field("rootCanvas", &UIManager::rootCanvas);
    t.State("panelDic", &UIManager::panelDic);
    t.State("adsDataArray", &UIManager::adsDataArray);
    // GetPanel is also a member template, so the cast names the overload that returns a Ref; the
    // bare address would be ambiguous.
    t.Op("GetPanel",
         static_cast<engine::Ref<BasePanelUI> (UIManager::*)(const std::string&)>(&UIManager::GetPanel));
    t.Op("RemovePanel", &UIManager::RemovePanel);
    t.Op("HideAllPanelWithout", &UIManager::HideAllPanelWithout);
}
