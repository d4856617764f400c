#pragma once
// The interface's root, on the root canvas object. Holds the canvas and its scaler and the
// on-demand panels (message box, tip, cross-promotion panel): GetPanel loads a panel from the
// template "UI/Panel/<name>" the first time it is asked for, registers it under that name
// and hands the same live instance out again until it is destroyed. When started, it sets
// the scaler's reference resolution for the screen's orientation.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "shell/AdsPanelData.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
class Sprite;
} // namespace engine
class MessageBoxUI;
class VomoGameItem;

class UIManager : public engine::Singleton<UIManager> {
public:
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::Canvas> rootCanvas; // parent of every on-demand panel
    /// On-demand panels by template name; a destroyed panel stays until its name is asked for.
    std::map<std::string, engine::Ref<BasePanelUI>> panelDic;
    /// The promotion panel's pages, built when the manager is created: another title's page
    /// (Settings/VomoGames) and the QQ group's (its link from the link settings).
    std::vector<AdsPanelData> adsDataArray;

    /// The live panel registered as `prefabName`, or a new one from "UI/Panel/<prefabName>";
    /// placed under the root canvas filling it. nullptr when it is not a T (it stays
    /// registered) or when there is no such template.
    template <class T> T* GetPanel(const std::string& prefabName) {
        return dynamic_cast<T*>(GetPanel(prefabName).Get());
    }
    engine::Ref<BasePanelUI> GetPanel(const std::string& prefabName);
    /// Registers `panel` as `prefabName`, destroying the panel registered before it.
    void AddPanel(const std::string& prefabName, BasePanelUI* panel);
    /// Unregisters the name and destroys its panel if it still exists.
    void RemovePanel(const std::string& prefabName);
    /// A fresh, unregistered message box whose visible root is placed under the root canvas.
    MessageBoxUI* GetMessageBoxUI();
    /// A title entry cloned from "UI/Item/VomoGameItem" under `parentTsf` (local position
    /// zero, scale one); nullptr with an error line when the template is missing or wrong.
    VomoGameItem* GetGameItem(engine::Transform* parentTsf);
    /// The title icon "UI/Art/ICON/<_iconName>"; nullptr (with an error line) when missing.
    std::shared_ptr<engine::Sprite> GetGameIcon(const std::string& _iconName);
    /// The manager's own rectangle (the root canvas's); nullptr with an error line when none.
    engine::RectTransform* GetRectTransform();
    /// Hides every registered, live, shown panel except the one named.
    void HideAllPanelWithout(const std::string& withoutPanelName);

    /// Builds adsDataArray.
    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

private:
    /// Reparents a rectangle under the root canvas at zero position and size offset, scale one.
    void PlaceUnderCanvas(engine::RectTransform* rect);
    /// A clone of the template "UI/Panel/<prefabName>"; nullptr when there is none.
    engine::GameObject* ClonePanelTemplate(const std::string& prefabName);
};
