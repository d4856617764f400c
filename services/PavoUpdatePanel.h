#pragma once
// The game-box update prompt on the intro overlay (not a BasePanelUI). Show() fills it from the
// server's reply; the buttons run the callbacks given to Show() and do not hide the prompt:
// OK opens the game-box app, cancel (only for an optional update) removes the overlay.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

struct CheckUpdateData;

class PavoUpdatePanel : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::GameObject> uiRoot; // the prompt's visible root

private:
    Callback okCallBack;
    Callback cancelCallBack;

public:
    engine::Ref<engine::Text> tipText;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Button> cancelBtn;

private:
    std::string tipStr = "新版本内容已更新，请前往官方授权渠道青鸾游盒App下载更新！";

public:
    /// Wires the two buttons to the callbacks given to Show().
    void Start() override;
    /// Shows the prompt. force_update "1" hides cancel, "2" shows it, other values leave it;
    /// the text is tiptxt, or the default tip when the reply has none.
    void Show(const CheckUpdateData& cud, Callback okCB, Callback cancelCB);

    const std::string& TipStr() const { return tipStr; }

    static void Reflect(engine::TypeBuilder<PavoUpdatePanel>& t);

private:
    void OnOkClick();
    void OnCancelClick();
    // The default tip in the language in force (the Chinese one without a language table).
    std::string DefaultTip() const;
    void CentreOkButton();

    engine::Vector2 m_okPlace;
    bool m_okPlaceKnown = false;
};
