/*
 * Lets keys and a gamepad work a touch interface by turning actions into pointer presses on the
 * controls of the topmost panel that has any. BeginFrame follows the window's size and focus,
 * handles the actions, then records which are held, because the next frame finds new presses by
 * comparing with that record. HandlePlay and HandlePanel choose a target for an action;
 * HoldWhileHeld, StartHold and EndHold keep one pointer per action in m_holds. m_focus is the
 * control marked by the frame, which MoveFocus changes and focusRect outlines.
 */
#include "shell/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiScreenPoint.h"
#include "foundation/UConst.h"
#include "gameplay/GameCamera.h"
#include "gameplay/PortraitFraming.h"
#include "shell/FocusFrame.h"
#include "shell/Localization.h"
#include "ui/BackgroundFitter.h"
#include "ui/ButtonDown.h"
#include "ui/ButtonPress.h"
#include "ui/MainPanel.h"
#include "ui/MessageBoxUI.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/PortraitPlacement.h"
#include "ui/UICanvasScaler.h"
#include "ui/UIManager.h"

namespace {

using engine::GameObject;

// Far from the controls, so a pointer released here clicks none of them.
constexpr engine::Vector2 kOffScreen{-1e9f, -1e9f};

// An object counts as under itself; a null go gives false.
bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

/// A control a press can go to: an interactable button, a press handler of the game, a text field.
bool IsPressable(const GameObject& go) {
    if (!go.activeInHierarchy() || go.IsDestroying()) return false;
    if (auto* b = go.GetComponent<engine::Button>(); b && b->isActiveAndEnabled() && b->interactable)
        return true;
    if (auto* d = go.GetComponent<ButtonDown>(); d && d->isActiveAndEnabled()) return true;
    if (auto* p = go.GetComponent<ButtonPress>(); p && p->isActiveAndEnabled()) return true;
    if (auto* f = go.GetComponent<engine::InputField>(); f && f->isActiveAndEnabled()) return true;
    return false;
}

template <class Event> bool CallsOp(const Event& e, const std::string& op) {
    for (const engine::PersistentCall& c : e.persistentCalls())
        if (c.op == op) return true;
    return false;
}

/// The play screen's attack control: the press handler the scene binds to the knight's swing.
GameObject* AttackControl(PlayPanel& play) {
    engine::RectTransform* root = play.rootRect.Get();
    if (!root) return nullptr;
    // Press handlers are searched before buttons, so a ButtonDown bound to DoAttack wins over a
    // Button with the same binding.
    for (ButtonDown* d : root->gameObject()->GetComponentsInChildren<ButtonDown>())
        if (CallsOp(d->onButtonDown, "DoAttack")) return d->gameObject();
    for (engine::Button* b : root->gameObject()->GetComponentsInChildren<engine::Button>())
        if (CallsOp(b->onClick, "DoAttack")) return b->gameObject();
    return nullptr;
}

template <class T> GameObject* ObjectOf(const engine::Ref<T>& r) {
    T* c = r.Get();
    return c ? c->gameObject() : nullptr;
}

// Appends panels in drawing order: a parent before its children, an earlier sibling before a later
// one. The last entry is therefore the one on top. An inactive object ends its whole branch.
void DepthFirst(GameObject* go, const std::map<const GameObject*, BasePanelUI*>& roots,
                std::vector<BasePanelUI*>& drawn) {
    if (!go->activeInHierarchy()) return;
    if (auto it = roots.find(go); it != roots.end()) drawn.push_back(it->second);
    for (engine::Transform* t : go->transform()->children())
        DepthFirst(t->gameObject(), roots, drawn);
}

/// A panel the player can act on: it has a control of its own (a tip or a speech bubble has not).
bool HasControls(const GameObject& go) {
    if (IsPressable(go)) return true;
    for (engine::Transform* t : go.transform()->children())
        if (HasControls(*t->gameObject())) return true;
    return false;
}

} // namespace

DesktopControls::DesktopControls(engine::Engine& engine, DesktopSettings settings)
    : m_engine(engine)
    , m_settings(std::move(settings)) {
    m_engine.application().runInBackground = m_settings.runInBackground;
    // Starting from the current size keeps the first frame from counting as a resize.
    m_screenWidth = m_engine.screen().width;
    m_screenHeight = m_engine.screen().height;
}

DesktopControls::~DesktopControls() {
    // The frame's object lives in a scene of its own and may outlast this system, so its plain
    // pointer back is cleared here.
    if (FocusFrame* f = m_frame.Get()) f->controls = nullptr;
}

DesktopControls& DesktopControls::Install(engine::Engine& engine, DesktopSettings settings) {
    auto owned = std::make_unique<DesktopControls>(engine, std::move(settings));
    // Taken before the move below, which hands ownership to the engine and leaves owned empty.
    DesktopControls& controls = *owned;
    engine.AddSystem(std::move(owned));
    GameObject* go = engine.CreateObject(FocusFrame::kObjectName, engine.scenes().dontDestroyScene(), false);
    FocusFrame* frame = go->AddComponent<FocusFrame>();
    frame->controls = &controls;
    controls.m_frame = frame;
    return controls;
}

DesktopControls* DesktopControls::Of(engine::Engine& engine) {
    return engine.GetSystem<DesktopControls>();
}

void DesktopControls::SetPadButton(PadButton button, bool pressed) {
    // None and values from Count up are not buttons and are kept away from the arrays.
    if (button == PadButton::None || button >= PadButton::Count) return;
    // Marked only on the change from up to down, and kept until BeginFrame clears it, so a press
    // and release between two frames is not lost.
    if (pressed && !m_pad[size_t(button)]) m_padDown[size_t(button)] = true;
    m_pad[size_t(button)] = pressed;
}

void DesktopControls::SetAppFocused(bool focused) {
    if (focused == m_appFocused) return;
    m_appFocused = focused;
    // Only noted here; FollowAppFocus acts on it in the next BeginFrame.
    m_appFocusChanged = true;
}

// --- input -------------------------------------------------------------------------------

bool DesktopControls::KeyUsable(engine::KeyCode k) const {
    if (!engine::InputField::focused()) return true;
    // Letters, digits and the space bar are typing while a text field has the keyboard.
    const bool typing =
        (k >= engine::KeyCode::A && k <= engine::KeyCode::Alpha9) || k == engine::KeyCode::Space;
    return !typing;
}

bool DesktopControls::ActionHeld(DesktopAction a) const {
    const engine::InputState& in = m_engine.input();
    for (const KeyBinding& b : m_settings.Of(a)) {
        // A binding with a pad button is judged by the pad alone. A key binding marked alt is
        // passed over here and in ActionWentDown.
        if (b.pad != PadButton::None) {
            if (m_pad[size_t(b.pad)]) return true;
        } else if (!b.alt && in.held[size_t(b.key)] && KeyUsable(b.key)) {
            return true;
        }
    }
    return false;
}

bool DesktopControls::ActionWentDown(DesktopAction a) const {
    const engine::InputState& in = m_engine.input();
    for (const KeyBinding& b : m_settings.Of(a)) {
        if (b.pad != PadButton::None) {
            if (m_padDown[size_t(b.pad)]) return true;
        } else if (!b.alt && in.down[size_t(b.key)] && KeyUsable(b.key)) {
            // A press and release within one frame still counts.
            return true;
        }
    }
    // This also catches changes that have no key event: a letter key still down when a text field
    // gives up the keyboard was not usable last frame, so it counts as a new press now.
    return ActionHeld(a) && !m_wasHeld[size_t(a)];
}

// --- the frame ---------------------------------------------------------------------------

void DesktopControls::BeginFrame() {
    // The size comes first, so that this frame's actions are aimed at the controls' new places.
    FollowScreenSize();
    FollowAppFocus();
    if (running()) HandleActions();
    // Recorded even when running() is false, so an action held through that time is not taken for
    // a new press afterwards.
    for (size_t i = 0; i < size_t(DesktopAction::Count); ++i)
        m_wasHeld[i] = ActionHeld(DesktopAction(i));
    // Cleared only after the actions and the record above have used the marks; earlier, a short
    // pad press would be lost.
    m_padDown.fill(false);
}

void DesktopControls::FollowScreenSize() {
    const engine::ScreenState& s = m_engine.screen();
    if (s.width == m_screenWidth && s.height == m_screenHeight) return;
    m_screenWidth = s.width;
    m_screenHeight = s.height;
    // The orientation rule the panel manager applies when it starts, the scaler's match and the
    // full-screen pictures and the portrait places, again for the new shape; the game camera's
    // zoom and framing too, or the view would keep the old shape's.
    for (UIManager* ui : m_engine.FindObjectsOfType<UIManager>())
        ui->Start();
    for (UICanvasScaler* scaler : m_engine.FindObjectsOfType<UICanvasScaler>())
        scaler->SetCanvasScaler();
    for (PortraitPlacement* placement : m_engine.FindObjectsOfType<PortraitPlacement>(true))
        placement->Fit();
    for (PortraitFraming* framing : m_engine.FindObjectsOfType<PortraitFraming>())
        framing->Fit();
    for (GameCamera* camera : m_engine.FindObjectsOfType<GameCamera>()) {
        camera->SetCameraSize();
        camera->SetLeftRightPos();
    }
    // The canvases are brought up to date before the fitters run, so that those work from the new
    // shape and not the old one.
    engine::Canvas::ForceUpdateCanvases();
    for (BackgroundFitter* fitter : m_engine.FindObjectsOfType<BackgroundFitter>())
        fitter->SetImageSize(nullptr);
    engine::Log::EngineF(engine::LogLevel::Info, "desktop", "screen {}x{}: interface re-fitted", s.width,
                         s.height);
}

void DesktopControls::FollowAppFocus() {
    // With runInBackground set, leaving the window neither pauses the game nor mutes it.
    if (m_settings.runInBackground) return;
    if (m_appFocusChanged) {
        m_appFocusChanged = false;
        if (!m_appFocused) {
            // Lets go without a click, and before the pause button is pressed, so that a held walk
            // or attack does not stay down behind the pause screen.
            EndAllHolds();
            // As the pause button would, when play is what the player left.
            if (auto* play = dynamic_cast<PlayPanel*>(TopPanel()))
                if (engine::Button* pause = play->pauseBtn.Get(); pause && pause->isActiveAndEnabled())
                    pause->Press();
            engine::Log::Engine(engine::LogLevel::Info, "desktop",
                                "window in the background: paused, sound off");
        } else {
            // A source that is gone by now gives null and is skipped.
            for (auto& ref : m_silenced)
                if (engine::AudioSource* s = ref.Get()) s->mute = false;
            m_silenced.clear();
            engine::Log::Engine(engine::LogLevel::Info, "desktop", "window back: sound on");
        }
    }
    if (m_appFocused) return;
    // Sources that start while in the background (the pause screen's music) are silenced too;
    // only what this muted is given its sound back.
    for (engine::AudioSource* s : m_engine.FindObjectsOfType<engine::AudioSource>(true))
        if (!s->mute) {
            s->mute = true;
            m_silenced.emplace_back(s);
        }
}

void DesktopControls::HandleActions() {
    const engine::InputState& in = m_engine.input();
    // The mouse takes over from the keyboard: the frame goes until a focus key brings it back.
    const bool mouseUsed = in.mousePosition != m_lastMouse || in.mouseDown[0];
    m_lastMouse = in.mousePosition;
    if (mouseUsed) m_focus = nullptr;

    bool anything = false;
    // TopPanel searches the engine's panels and canvases, so it is called only when an action is
    // in play or a focus is set. The focus alone is reason enough: a change of panel must clear it
    // even when no key is touched.
    for (size_t i = 0; i < size_t(DesktopAction::Count) && !anything; ++i)
        anything = m_holds[i].active || ActionHeld(DesktopAction(i)) || ActionWentDown(DesktopAction(i));
    if (!anything && !m_focus.Get()) return;

    BasePanelUI* top = TopPanel();
    if (top != m_topPanel.Get()) {
        // Another panel came up (or went): what was held for the last one is let go unpressed.
        EndAllHolds();
        m_topPanel = top;
        m_focus = nullptr;
    }
    if (!top) return;
    if (auto* play = dynamic_cast<PlayPanel*>(top))
        HandlePlay(*play);
    else
        HandlePanel(*top);
}

void DesktopControls::HandlePlay(BasePanelUI& panel) {
    // The cast is unchecked and relies on HandleActions having found a PlayPanel; another caller
    // has to make the same test first.
    auto& play = static_cast<PlayPanel&>(panel);
    // Each action has its own pointer, so walking, attacking and acting can be held together like
    // several fingers.
    HoldWhileHeld(DesktopAction::WalkLeft, ObjectOf(play.moveLeftBtn));
    HoldWhileHeld(DesktopAction::WalkRight, ObjectOf(play.moveRightBtn));
    HoldWhileHeld(DesktopAction::Press, AttackControl(play));
    HoldWhileHeld(DesktopAction::Action, ObjectOf(play.actionBtn));
    HoldWhileHeld(DesktopAction::Back, ObjectOf(play.pauseBtn));
}

void DesktopControls::HandlePanel(BasePanelUI& panel) {
    // Focus moves come first, so a press in the same frame goes to the control just focused.
    for (DesktopAction a : {DesktopAction::FocusLeft, DesktopAction::FocusRight, DesktopAction::FocusUp,
                            DesktopAction::FocusDown, DesktopAction::FocusNext})
        if (ActionWentDown(a)) MoveFocus(panel, a);

    // Entered during a hold too, or its release would go unnoticed. The target matters only when
    // the action goes down; a hold in progress keeps the point it began with.
    if (m_holds[size_t(DesktopAction::Press)].active || ActionWentDown(DesktopAction::Press)) {
        GameObject* target = m_focus.Get();
        if (!target || !IsPressable(*target)) target = DefaultControl(panel, Pressables(panel));
        HoldWhileHeld(DesktopAction::Press, target);
    }

    if (m_holds[size_t(DesktopAction::Back)].active || ActionWentDown(DesktopAction::Back)) {
        GameObject* target = nullptr;
        // Back means cancel where that button can be pressed; otherwise the box is answered
        // through its OK button.
        if (auto* box = dynamic_cast<MessageBoxUI*>(&panel)) {
            GameObject* cancel = ObjectOf(box->cancelButton);
            target = cancel && IsPressable(*cancel) ? cancel : ObjectOf(box->okButton);
        } else if (dynamic_cast<MainPanel*>(&panel)) {
            // Back on the main menu opens a question instead of pressing a control, so it acts
            // once on the way down and starts no hold.
            if (ActionWentDown(DesktopAction::Back)) AskToQuit();
            return;
        } else {
            target = ObjectOf(panel.closeBtn);
        }
        // A null target is still passed on: it starts nothing, but a hold already active can end.
        if (target && !IsPressable(*target)) target = nullptr;
        HoldWhileHeld(DesktopAction::Back, target);
    }
}

void DesktopControls::AskToQuit() {
    auto managers = m_engine.FindObjectsOfType<UIManager>();
    MessageBoxUI* box = managers.empty()
                            ? nullptr
                            : managers.front()->GetPanel<MessageBoxUI>(UConst::MessageBoxUI_PrefabName);
    // Both a scene without a panel manager and a manager without this panel end here, and the game
    // goes on.
    if (!box) {
        engine::Log::Engine(engine::LogLevel::Warning, "desktop", "no message box to ask whether to quit");
        return;
    }
    Localization* loc = Localization::Instance();
    box->ShowMessageTwoBtn(
        loc->GetString("quitGameTip"), loc->GetString("quitGame"), loc->GetString("cancel"),
        [] { engine::Application::Quit(); }, nullptr);
}

// --- presses -----------------------------------------------------------------------------

void DesktopControls::HoldWhileHeld(DesktopAction a, GameObject* target) {
    // Ends an old hold before starting a new one. If the action goes down again during a hold, for
    // instance through a second key bound to it, the first press ends as a click and the second
    // starts its own.
    Hold& h = m_holds[size_t(a)];
    const bool wentDown = ActionWentDown(a);
    if (h.active && (!ActionHeld(a) || wentDown)) EndHold(a, true);
    if (wentDown && target) StartHold(a, target);
    // Pressed and let go within one frame: a tap.
    if (h.active && !ActionHeld(a)) EndHold(a, true);
}

void DesktopControls::StartHold(DesktopAction a, GameObject* target) {
    auto point = engine::UiScreenPoint(*target);
    // A target without a screen point starts no hold, so there is nothing to release later.
    if (!point) return;
    Hold& h = m_holds[size_t(a)];
    // The point is stored because the release uses it again: a control that moves while held is
    // still let go where it was pressed.
    h = {target, *point, true};
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        // The id counts down from kPointerBase by action, which keeps simultaneous holds apart and
        // lets EndHold address the same pointer.
        events->ProcessPointer(kPointerBase - int(a), *point, true, false);
    } else if (auto* b = target->GetComponent<engine::Button>()) {
        // Without pointer events (a bare engine) a button still answers its press.
        b->Press();
        // Press has done the whole job, so no hold is left to end.
        h.active = false;
    }
}

void DesktopControls::EndHold(DesktopAction a, bool click) {
    Hold& h = m_holds[size_t(a)];
    if (!h.active) return;
    // Cleared before the events go out: if a handler leads back here, the hold is not ended twice.
    h.active = false;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    const int id = kPointerBase - int(a);
    // Let go where it was pressed (a click), or away from everything (no click).
    events->ProcessPointer(id, click ? h.at : kOffScreen, false, true);
    // A last move with neither press nor release leaves the pointer away from the controls, also
    // after a click.
    events->ProcessPointer(id, kOffScreen, false, false);
}

void DesktopControls::EndAllHolds() {
    for (size_t i = 0; i < size_t(DesktopAction::Count); ++i)
        EndHold(DesktopAction(i), false);
}

// --- panels and focus --------------------------------------------------------------------

BasePanelUI* DesktopControls::TopPanel() const {
    // Keyed by root object, because the drawing walk meets objects and has to find the panel that
    // belongs to each.
    std::map<const GameObject*, BasePanelUI*> roots;
    for (BasePanelUI* p : m_engine.FindObjectsOfType<BasePanelUI>())
        if (p->isActiveAndEnabled() && p->IsShow())
            if (GameObject* root = ObjectOf(p->rootRect)) roots[root] = p;
    if (roots.empty()) return nullptr;
    // Draw order: canvases by sorting order (scene order among equals), each depth first.
    std::vector<engine::Canvas*> canvases = engine::Canvas::ActiveRootCanvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](engine::Canvas* x, engine::Canvas* y) { return x->sortingOrder < y->sortingOrder; });
    std::vector<BasePanelUI*> drawn;
    for (engine::Canvas* c : canvases)
        DepthFirst(c->gameObject(), roots, drawn);
    // Searched from the last one drawn. A panel without controls is passed over, so keys still
    // reach the panel beneath a tip.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (HasControls(*(*it)->rootRect->gameObject())) return *it;
    return nullptr;
}

// Walks the panel with a stack and returns the reachable controls in scene order, a parent before
// its children. FocusNext steps through this order, and DefaultControl takes its first choice from
// it.
std::vector<GameObject*> DesktopControls::Pressables(BasePanelUI& panel) const {
    std::vector<GameObject*> out;
    GameObject* root = ObjectOf(panel.rootRect);
    if (!root) return out;
    engine::EventSystem* events = engine::EventSystem::current();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        if (IsPressable(*go)) {
            // The topmost hit may be a child, such as a button's caption, so whatever lies under
            // go counts. Without an event system there is no hit to ask for and having a point is
            // enough.
            auto point = engine::UiScreenPoint(*go);
            // Only what a finger at its centre would reach: not covered, not off the screen.
            if (point && (!events || IsUnder(events->RaycastTopmost(*point), go))) out.push_back(go);
        }
        const auto& children = go->transform()->children();
        // Pushed in reverse, so the first child lies on top of the stack and comes out first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    return out;
}

GameObject* DesktopControls::DefaultControl(BasePanelUI& panel,
                                            const std::vector<GameObject*>& pressables) const {
    GameObject* preferred = nullptr;
    if (auto* box = dynamic_cast<MessageBoxUI*>(&panel))
        preferred = ObjectOf(box->okButton);
    else if (auto* menu = dynamic_cast<MainPanel*>(&panel))
        preferred = ObjectOf(menu->playButton);
    else if (auto* pause = dynamic_cast<PausePanel*>(&panel))
        preferred = ObjectOf(pause->continueBtn);
    // The preferred control counts only if it can be reached now; a covered or disabled one gives
    // way to the rule below.
    if (preferred && std::find(pressables.begin(), pressables.end(), preferred) != pressables.end())
        return preferred;
    // Otherwise the first control that does not just close the panel.
    GameObject* close = ObjectOf(panel.closeBtn);
    for (GameObject* go : pressables)
        if (go != close) return go;
    // Here the list is empty or holds nothing but the close button.
    return pressables.empty() ? nullptr : pressables.front();
}

void DesktopControls::MoveFocus(BasePanelUI& panel, DesktopAction a) {
    std::vector<GameObject*> all = Pressables(panel);
    if (all.empty()) return;
    GameObject* current = m_focus.Get();
    auto at = std::find(all.begin(), all.end(), current);
    // Also taken when the focused control can no longer be reached, so the focus starts over from
    // the default.
    if (!current || at == all.end()) {
        // The first focus key shows the frame on the default control.
        m_focus = DefaultControl(panel, all);
        return;
    }
    if (a == DesktopAction::FocusNext) {
        // After the last control comes the first again.
        m_focus = *(at + 1 == all.end() ? all.begin() : at + 1);
        return;
    }
    // Up is +y, as screen points here have y growing upwards.
    const engine::Vector2 dir = a == DesktopAction::FocusLeft    ? engine::Vector2{-1, 0}
                                : a == DesktopAction::FocusRight ? engine::Vector2{1, 0}
                                : a == DesktopAction::FocusUp    ? engine::Vector2{0, 1}
                                                                 : engine::Vector2{0, -1};
    const engine::Vector2 from = engine::UiScreenPoint(*current).value_or(engine::Vector2{});
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* go : all) {
        if (go == current) continue;
        // A control without a screen point gets distance 0 and drops out at the next test.
        const engine::Vector2 d = engine::UiScreenPoint(*go).value_or(from) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops what lies behind, level with or less than one unit ahead of the current control.
        if (along < 1) continue;
        // Nearest in that direction, a sideways step costing twice a forward one.
        const float score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
        // Going right, a control 100 ahead and 50 aside scores 100 + 2 * 50 = 200 and loses to one
        // 180 straight ahead. At a tie the earlier one in the list stays.
        if (score < bestScore) {
            bestScore = score;
            best = go;
        }
    }
    // With nothing in that direction the focus stays where it is.
    if (best) m_focus = best;
}

// A focus on an inactive object is reported as none but not cleared, so it shows again if the
// object comes back before the focus changes.
GameObject* DesktopControls::focused() const {
    GameObject* go = m_focus.Get();
    return go && go->activeInHierarchy() ? go : nullptr;
}

std::optional<engine::Rect> DesktopControls::focusRect() const {
    GameObject* go = focused();
    auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    if (!rect) return std::nullopt;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    // The extremes of all four corners are taken because a rotated or mirrored control has no
    // fixed lower-left corner.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}
