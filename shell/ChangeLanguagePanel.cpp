/*
 * Steps through a list of languages at each press and, with changeNow, applies the new one at
 * once. Init must run before the first press, as it finds the starting index and binds the button.
 * The position lives in curLanguageIndex, while the language in force lives in Localization.
 */
#include "shell/ChangeLanguagePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/Localization.h"

void ChangeLanguagePanel::Start() {
    Init();
}

void ChangeLanguagePanel::Init() {
    engine::SystemLanguage current = Localization::Instance()->curLanguage;
    // If the current language is not listed, the index keeps its value, 0 at first, so the next
    // press gives the second entry. With duplicates the last match counts.
    for (size_t i = 0; i < languageList.size(); ++i)
        if (languageList[i] == current) curLanguageIndex = int(i);
    engine::BindClick(languageBtn.Get(), this, &ChangeLanguagePanel::OnLanguageBtnPress);
    UpdateLanguageName();
}

void ChangeLanguagePanel::UpdateLanguageName() {
    engine::Text* label = languageNameText.Get();
    if (!label) return;
    engine::SystemLanguage shown = Localization::Instance()->curLanguage;
    // With changeNow the name comes from Localization, otherwise from the position in the list.
    if (!changeNow) {
        if (curLanguageIndex < 0 || size_t(curLanguageIndex) >= languageList.size()) return;
        shown = languageList[size_t(curLanguageIndex)];
    }
    label->text = Localization::GetLanguageShowName(shown);
}

engine::SystemLanguage ChangeLanguagePanel::GetNextLanguage() {
    if (languageList.empty()) return engine::SystemLanguage::Unknown;
    ++curLanguageIndex;
    if (curLanguageIndex >= int(languageList.size())) curLanguageIndex = 0;
    return languageList[size_t(curLanguageIndex)];
}

void ChangeLanguagePanel::OnLanguageBtnPress() {
    if (languageList.empty()) return;
    engine::SystemLanguage sl = GetNextLanguage();
    // Without changeNow a press only moves curLanguageIndex: nothing is loaded, the label is not
    // redrawn and the event is not raised.
    if (!changeNow) return;
    Localization* loc = Localization::Instance();
    loc->UpdateSystemLanguage(sl);
    loc->SetLanguage(sl);
    // The label reads Localization's curLanguage, so it follows the switch; the listeners run last
    // and find both the language and the label updated.
    UpdateLanguageName();
    languageChangeEvent.Invoke();
}

void ChangeLanguagePanel::TriggerLanguageChangeEvent() {
    languageChangeEvent.Invoke();
}

void ChangeLanguagePanel::Reflect(engine::TypeBuilder<ChangeLanguagePanel>& t) {
    Behaviour::Reflect(t);
    t.Field("languageBtn", &ChangeLanguagePanel::languageBtn);
    t.Field("languageNameText", &ChangeLanguagePanel::languageNameText);
    t.Field("languageList", &ChangeLanguagePanel::languageList);
    t.State("curLanguageIndex", &ChangeLanguagePanel::curLanguageIndex);
    t.Field("changeNow", &ChangeLanguagePanel::changeNow);
    t.Field("languageChangeEvent", &ChangeLanguagePanel::languageChangeEvent);
    t.Op("Init", &ChangeLanguagePanel::Init);
    t.Op("UpdateLanguageName", &ChangeLanguagePanel::UpdateLanguageName);
    t.Op("OnLanguageBtnPress", &ChangeLanguagePanel::OnLanguageBtnPress);
    t.Op("TriggerLanguageChangeEvent", &ChangeLanguagePanel::TriggerLanguageChangeEvent);
}
