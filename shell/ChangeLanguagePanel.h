#pragma once
// The menu's language control: each tap steps to the next language of `languageList` and,
// with `changeNow`, stores it, loads it, shows its name and raises `languageChangeEvent`.
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class ChangeLanguagePanel : public engine::Behaviour {
public:
    engine::Ref<engine::Button> languageBtn;
    engine::Ref<engine::Text> languageNameText;
    std::vector<engine::SystemLanguage> languageList; // offered languages, in cycling order

private:
    int curLanguageIndex = 0;

public:
    bool changeNow = false;
    engine::VoidEvent languageChangeEvent;

    /// Finds the language in force in the list, wires the button, shows the name.
    void Init();
    void UpdateLanguageName();
    /// The next entry of the list (wrapping); Unknown for an empty list.
    engine::SystemLanguage GetNextLanguage();
    void OnLanguageBtnPress();
    void TriggerLanguageChangeEvent();

    void Start() override;

    static void Reflect(engine::TypeBuilder<ChangeLanguagePanel>& t);
};
