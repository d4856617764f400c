// PrivacyUI on its real template: the title's name in the text by language, the button labels,
// the two document titles opening their pages through Main, and what the two answers do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "foundation/UConst.h"
#include "tests/support/ConsentSetUp.h"

namespace {

using testsupport::kPrivacyUrl;
using testsupport::kPrivacyUrlGoogle;
using testsupport::kUserAgreementUrl;

class PrivacyUITest : public testsupport::ConsentTest {
protected:
    /// The dialog for a device in `language`, shown with two answers that count their runs.
    void ShowFor(engine::SystemLanguage language, EChannelType channel = EChannelType::Pavo) {
        // The order counts: the language must be in place before Main and the dialog are made, and
        // both must exist before the dialog is shown.
        engine::Application::state().systemLanguage = language;
        MakeMain(channel);
        MakeDialog();
        dialog->ShowPrivacyUI(
            "同意", "拒绝", [this] { ++accepted; }, [this] { ++refused; });
        engine.StepFrames(1);
    }
    /// Taps the text at `title` and returns the addresses that were opened.
    std::vector<std::string> TapTitle(const std::string& title) {
        // Emptied first, so the result holds only what this tap opened.
        engine::Application::state().openedUrls.clear();
        std::optional<engine::Vector2> p = PointOnText(title);
        // A fatal assertion cannot be used in a function that returns a value, so a missing title
        // is recorded as a failure and the check below keeps the empty optional from being
        // dereferenced.
        EXPECT_TRUE(p.has_value()) << title;
        if (p) Tap(*p);
        return engine::Application::openedUrls();
    }
    // Run counts of the two answers. ShowFor does not reset them, so they add up over all the
    // dialogs of one test.
    int accepted = 0, refused = 0;
};

TEST_F(PrivacyUITest, TheTextCarriesThisGamesNameInTheDevicesLanguage) {
    const struct {
        engine::SystemLanguage language;
        const char* name;
        const char* privacyTitle;
    } cases[] = {
        {engine::SystemLanguage::Chinese, "深岩行者", "《隐私政策》"},
        {engine::SystemLanguage::ChineseSimplified, "深岩行者", "《隐私政策》"},
        {engine::SystemLanguage::English, "Stonedelver", "Privacy Policy"},
        {engine::SystemLanguage::French, "Stonedelver", "Privacy Policy"},
    };
    // French stands for a device that is neither Chinese nor English and gets the English text.
    // The placeholder GameName must be gone in every row.
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::LanguageName(c.language));
        ShowFor(c.language);
        EXPECT_TRUE(DialogShown());
        EXPECT_NE(ContentText().find(c.name), std::string::npos) << ContentText();
        EXPECT_NE(ContentText().find(c.privacyTitle), std::string::npos) << ContentText();
        EXPECT_EQ(ContentText().find("GameName"), std::string::npos);
        // The dialog goes together with its parent object, and Main goes too. A frame is stepped
        // before the next row so that it starts with its own pair.
        engine::Destroy(dialog->transform()->parent()->gameObject());
        engine::Destroy(Main::Instance()->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(PrivacyUITest, TheDevicesLanguageDecidesTheWholeText) {
    // A choice stored by an earlier run does not split the text from the title's name.
    engine::Prefs::SetString(UConst::Key_SystemLanguage, "Chinese");
    ShowFor(engine::SystemLanguage::English);
    EXPECT_EQ(ContentText().find("深岩行者"), std::string::npos) << ContentText();
    // rfind with position 0 can match only at the start, so this is a starts-with test: the result
    // is 0 or npos.
    EXPECT_EQ(ContentText().rfind("Welcome to Stonedelver!", 0), 0u) << ContentText();
    EXPECT_EQ(dialog->titleText->text, "Privacy and Terms");
    // The Chinese second argument does not come back, so the key was found in the English texts.
    EXPECT_EQ(dialog->LocalizedText("agree", "同意"), "Agree");
    EXPECT_EQ(dialog->LocalizedText("refuse", "拒绝"), "Decline");
}

TEST_F(PrivacyUITest, AnswersLabelTheButtonsAndEmptyOnesKeepTheTemplatesLabels) {
    ShowFor(engine::SystemLanguage::Chinese);
    EXPECT_EQ(dialog->okText->text, "同意");
    EXPECT_EQ(dialog->cancelText->text, "拒绝");
    // The second show changes the first label from 同意 to 好的, while the empty string leaves the
    // other button's text as it stood.
    dialog->ShowPrivacyUI("好的", "", nullptr, nullptr);
    EXPECT_EQ(dialog->okText->text, "好的");
    EXPECT_EQ(dialog->cancelText->text, "拒绝");
}

TEST_F(PrivacyUITest, ATextWithoutThePlaceholderIsShownUnchanged) {
    engine::Application::state().systemLanguage = engine::SystemLanguage::Chinese;
    MakeMain(EChannelType::Pavo);
    MakeDialog();
    // The text is swapped after the dialog is made but before it is shown, because showing is the
    // step that puts the name in.
    dialog->privacyText->text = "请阅读《隐私政策》。";
    dialog->ShowPrivacyUI("同意", "拒绝", nullptr, nullptr);
    EXPECT_EQ(ContentText(), "请阅读《隐私政策》。");
    EXPECT_TRUE(DialogShown());
}

TEST_F(PrivacyUITest, TheNameGoesInOnceAndLaterShowsFindNothingToReplace) {
    ShowFor(engine::SystemLanguage::Chinese);
    const std::string first = ContentText();
    // The first show has used up the placeholder, so a second one must leave the text identical,
    // with no name added again.
    dialog->ShowPrivacyUI("同意", "拒绝", nullptr, nullptr);
    EXPECT_EQ(ContentText(), first);
}

TEST_F(PrivacyUITest, TheDocumentTitlesOpenTheirPages) {
    const struct {
        engine::SystemLanguage language;
        EChannelType channel;
        const char* privacyTitle;
        const char* agreementTitle;
        std::string privacyUrl;
    } cases[] = {
        {engine::SystemLanguage::Chinese, EChannelType::Pavo, "《隐私政策》", "《用户协议》", kPrivacyUrl},
        {engine::SystemLanguage::Chinese, EChannelType::None, "《隐私政策》", "《用户协议》", kPrivacyUrl},
        {engine::SystemLanguage::English, EChannelType::TapTap, "Privacy Policy", "User Agreement",
         kPrivacyUrl},
        // The Apple build's players get the Google/Apple policy, as everywhere else in the game.
        {engine::SystemLanguage::English, EChannelType::AppleStore, "Privacy Policy", "User Agreement",
         kPrivacyUrlGoogle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.channel));
        ShowFor(c.language, c.channel);
        // Comparing with a one-element vector also checks that a single tap opens the page once,
        // not twice.
        EXPECT_EQ(TapTitle(c.privacyTitle), (std::vector<std::string>{c.privacyUrl}));
        EXPECT_EQ(TapTitle(c.agreementTitle), (std::vector<std::string>{kUserAgreementUrl}));
        // Text around the titles opens nothing; neither tap answered the dialog.
        EXPECT_TRUE(TapTitle(c.language == engine::SystemLanguage::English ? "Welcome" : "欢迎").empty());
        EXPECT_TRUE(DialogShown());
        EXPECT_EQ(accepted + refused, 0);
        engine::Destroy(dialog->transform()->parent()->gameObject());
        engine::Destroy(Main::Instance()->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(PrivacyUITest, AcceptingRunsTheCallbackThenHides) {
    ShowFor(engine::SystemLanguage::Chinese);
    bool shownDuringCallback = false;
    // Shows the dialog again to replace the callbacks set by ShowFor. The lambda captures a local
    // by reference, which is fine because the tap happens within this test.
    dialog->ShowPrivacyUI(
        "同意", "拒绝", [&] { shownDuringCallback = DialogShown(); }, nullptr);
    TapObject(*dialog->okButton->gameObject());
    // True only if the callback ran while the dialog was still up; hiding first would leave it
    // false.
    EXPECT_TRUE(shownDuringCallback);
    EXPECT_FALSE(DialogShown());
}

TEST_F(PrivacyUITest, RefusingRunsTheCallbackAndTheDialogStays) {
    ShowFor(engine::SystemLanguage::Chinese);
    // The second tap proves that the dialog still responds after a refusal. Two taps give exactly
    // 2, so one tap must not run the callback twice.
    TapObject(*dialog->cancelButton->gameObject());
    TapObject(*dialog->cancelButton->gameObject());
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(DialogShown());
}

TEST_F(PrivacyUITest, AnswersWithoutCallbacksStillBehave) {
    ShowFor(engine::SystemLanguage::Chinese);
    dialog->ShowPrivacyUI("同意", "拒绝", nullptr, nullptr);
    // Refusing comes first because accepting hides the dialog, after which its buttons could not
    // be tapped.
    TapObject(*dialog->cancelButton->gameObject());
    EXPECT_TRUE(DialogShown());
    TapObject(*dialog->okButton->gameObject());
    EXPECT_FALSE(DialogShown());
}

TEST_F(PrivacyUITest, TheDialogTakesTheTapsMeantForWhatLiesUnderIt) {
    // A button of the game's own canvas right under the dialog's text.
    engine::GameObject* gameCanvas = engine::GameObject::CreateUI("Canvas");
    gameCanvas->AddComponent<engine::Canvas>();
    engine::GameObject* under = engine::GameObject::CreateUI("MenuBtn", gameCanvas->transform());
    // The button is made large enough to lie under both points tapped below; (667, 375) is half of
    // its 1334 by 750.
    static_cast<engine::RectTransform*>(under->transform())->sizeDelta = {1334, 750};
    under->AddComponent<engine::Image>();
    int clicks = 0;
    under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    ShowFor(engine::SystemLanguage::Chinese);
    Tap({40, 40});   // the dim backdrop
    Tap({667, 375}); // the dialog's text
    EXPECT_EQ(clicks, 0);
    TapObject(*dialog->okButton->gameObject());
    // The same point as before now reaches the button. Without this, the zero above could merely
    // mean that the button was never under the taps.
    Tap({40, 40});
    EXPECT_EQ(clicks, 1);
}

} // namespace
