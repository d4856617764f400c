// AdsPanel and its pages: the panel manager's two pages, the panel from its real template
// paging both ways, the page's button text and action, and what a missing picture or an
// empty page list does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "shell/AdsPanel.h"
#include "shell/AdsPanelData.h"
#include "tests/shell/PromotionFixture.h"
#include "ui/BackgroundFitter.h"

namespace {

using engine::SystemLanguage;

// The fixture puts both the device and the game in Chinese and picks the TapTap channel, which is
// why later tests expect Chinese texts and the TAP address. It owns no panel: each test gets one
// through Open().
class AdsPanelTest : public promotest::PromotionTest {
protected:
    // The screen size is a parameter because it has to reach the base class before the interface
    // is built in the body. The portrait fixture below swaps the two numbers.
    explicit AdsPanelTest(int screenWidth = 1334, int screenHeight = 750)
        : PromotionTest(screenWidth, screenHeight) {
        SetDeviceLanguage(SystemLanguage::Chinese);
        MakeLocalization(SystemLanguage::Chinese);
        main = MakeMain(EChannelType::TapTap);
        ui = MakeUIManager();
    }

    /// The panel as the menu opens it: asked for, then shown at once (before its first start).
    AdsPanel* Open() {
        AdsPanel* panel = ui->GetPanel<AdsPanel>(UConst::AdsPanel_PrefabName);
        if (panel) panel->ShowAds();
        // One frame after ShowAds lets the panel's first start run on top of the page already
        // shown, so tests read the state a player would see.
        engine.StepFrames(1);
        return panel;
    }
    static engine::Image* Picture(AdsPanel* p) {
        return p->background->gameObject()->GetComponent<engine::Image>();
    }
    // A panel without an image or sprite gives an empty name, so a comparison with a picture name
    // fails as a normal expectation instead of reading through null.
    static std::string PictureName(AdsPanel* p) {
        engine::Image* image = Picture(p);
        return image && image->sprite ? image->sprite->name() : "";
    }

    Main* main = nullptr;
    // Tests that need other pages change ui->adsDataArray before Open(), because the panel takes
    // its pages from there when it is shown.
    UIManager* ui = nullptr;
};

// The order is part of the contract: the other tests rely on index 0 being the title page and
// index 1 the QQ page.
TEST_F(AdsPanelTest, ThePanelManagerHoldsATitlePageAndTheQQPage) {
    ASSERT_EQ(ui->adsDataArray.size(), 2u);
    const AdsPanelData& title = ui->adsDataArray[0];
    EXPECT_EQ(title.tipType, ETipType::OPEN_URL);
    EXPECT_EQ(title.gameType, EGameType::CloudBakery);
    EXPECT_EQ(title.url, main->GetVomoGameData(EGameType::CloudBakery)->android_TAP_URL);
    EXPECT_EQ(title.imagePath, "UI/Art/AdsImage/CloudBakery");
    const AdsPanelData& qq = ui->adsDataArray[1];
    EXPECT_EQ(qq.tipType, ETipType::QUN);
    EXPECT_EQ(qq.gameType, EGameType::None);
    // This is the four-letter text "null", not a null pointer; the QQ page has no application to
    // name.
    EXPECT_EQ(qq.appID, "null");
    EXPECT_EQ(qq.url, promotest::kQQ);
    EXPECT_EQ(qq.imagePath, "UI/Art/AdsImage/QQ");
    // Each listed path is loaded from the real resources, so a renamed or missing picture fails
    // here with its path in the message.
    for (const AdsPanelData& page : ui->adsDataArray)
        EXPECT_NE(engine.resources().Load<engine::Sprite>(page.imagePath), nullptr) << page.imagePath;
}

// Just the last argument is changed: "PaperFox" becomes "UI/Art/AdsImage/PaperFox". The other four
// are stored as given, and an empty url stays empty.
TEST_F(AdsPanelTest, APagesImageNameGetsThePicturesFolder) {
    const AdsPanelData d(ETipType::APP_STORE, EGameType::PaperFox, "com.vomogame.paperfox", "", "PaperFox");
    EXPECT_EQ(d.tipType, ETipType::APP_STORE);
    EXPECT_EQ(d.gameType, EGameType::PaperFox);
    EXPECT_EQ(d.appID, "com.vomogame.paperfox");
    EXPECT_EQ(d.url, "");
    EXPECT_EQ(d.imagePath, "UI/Art/AdsImage/PaperFox");
}

TEST_F(AdsPanelTest, ShownRightAfterItIsMadeItShowsAPage) {
    AdsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShow());
    ASSERT_EQ(panel->data.size(), 2u);
    // Either page may come up first, so the expected picture is derived from the current index
    // instead of being fixed.
    const std::string want = panel->CurIndex() == 0 ? "CloudBakery" : "QQ";
    EXPECT_EQ(PictureName(panel), want);
}

TEST_F(AdsPanelTest, PagingWrapsBothWaysAndTheButtonFollowsThePage) {
    AdsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    struct Step {
        // A pointer to the member function lets the table name the move itself, so one loop can
        // run both directions.
        void (AdsPanel::*move)();
        int index;
        const char* picture;
        const char* button;
        const char* title;
    };
    // Open() may start on either page, so the walk is first put on page 1.
    panel->UpdateBackground(1);
    ASSERT_EQ(panel->CurIndex(), 1);
    // From page 1, next runs past the end and wraps to 0, and previous from 0 wraps back to 1. The
    // last row is the plain step back from 1 to 0. With two pages each move must change the index,
    // so a move that does nothing cannot pass.
    const Step steps[] = {
        {&AdsPanel::MoveNext, 0, "CloudBakery", "免费玩", "云朵面包房"},
        {&AdsPanel::MovePrevious, 1, "QQ", "加群", "加入QQ群"},
        {&AdsPanel::MoveNext, 0, "CloudBakery", "免费玩", "云朵面包房"},
        {&AdsPanel::MovePrevious, 1, "QQ", "加群", "加入QQ群"},
        {&AdsPanel::MovePrevious, 0, "CloudBakery", "免费玩", "云朵面包房"},
    };
    for (const Step& s : steps) {
        (panel->*s.move)();
        EXPECT_EQ(panel->CurIndex(), s.index);
        EXPECT_EQ(PictureName(panel), s.picture);
        EXPECT_EQ(panel->freeButtonText->text, s.button);
        EXPECT_EQ(panel->titleText->text, s.title);
    }
}

TEST_F(AdsPanelTest, TheArrowsArePressable) {
    AdsPanel* panel = Open();
    // Starting at 0, right gives 1, left gives 0, and left again wraps to 1. Press() goes through
    // the buttons' own wiring, which calling MoveNext directly would not cover.
    panel->UpdateBackground(0);
    panel->rightButton->Press();
    EXPECT_EQ(panel->CurIndex(), 1);
    panel->leftButton->Press();
    EXPECT_EQ(panel->CurIndex(), 0);
    panel->leftButton->Press();
    EXPECT_EQ(panel->CurIndex(), 1);
}

TEST_F(AdsPanelTest, WithOnePageBothArrowsStayOnIt) {
    // The list is cut before Open() so that the panel sees a single page, the title's. Both wraps
    // then lead from 0 back to 0.
    ui->adsDataArray.resize(1);
    AdsPanel* panel = Open();
    panel->MoveNext();
    EXPECT_EQ(panel->CurIndex(), 0);
    panel->MovePrevious();
    EXPECT_EQ(panel->CurIndex(), 0);
}

TEST_F(AdsPanelTest, AnIndexOutsideThePagesChangesNothing) {
    AdsPanel* panel = Open();
    panel->UpdateBackground(1);
    // With two pages, 2 is the first index past the end and -1 the last one before the start.
    // Unlike the arrows, these two methods do not wrap: they leave index, picture and button text
    // as they were.
    for (int index : {2, -1, 99}) {
        panel->UpdateBackground(index);
        panel->UpdateFreeButton(index);
        EXPECT_EQ(panel->CurIndex(), 1);
        EXPECT_EQ(PictureName(panel), "QQ");
        EXPECT_EQ(panel->freeButtonText->text, "加群");
    }
}

TEST_F(AdsPanelTest, TheButtonTextsFollowTheGamesLanguage) {
    // This replaces the fixture's Chinese game language but leaves the device language alone. That
    // separates texts that follow the game from the title page's name, which stays Chinese.
    MakeLocalization(SystemLanguage::English);
    AdsPanel* panel = Open();
    panel->UpdateBackground(0);
    EXPECT_EQ(panel->freeButtonText->text, "Play free");
    EXPECT_EQ(panel->titleText->text, "云朵面包房"); // the list's names are the device's
    panel->UpdateBackground(1);
    EXPECT_EQ(panel->freeButtonText->text, "Join group");
    EXPECT_EQ(panel->titleText->text, "Join our QQ group");
}

TEST_F(AdsPanelTest, ThePictureCoversTheScreen) {
    AdsPanel* panel = Open();
    panel->UpdateBackground(0);
    engine.StepFrames(1);
    // 1600 x 800 on the 1334 x 750 canvas: relatively wider, so it fills the height.
    auto* rect = static_cast<engine::RectTransform*>(panel->background->transform());
    // The picture is twice as wide as high, so filling 750 units of height needs 750 x 2 = 1500 of
    // width. That is 166 more than the canvas, cut off at the sides.
    EXPECT_NEAR(rect->sizeDelta.x, 1500, 1);
    EXPECT_NEAR(rect->sizeDelta.y, 750, 1);
}

class AdsPanelPortraitTest : public AdsPanelTest {
protected:
    AdsPanelPortraitTest()
        : AdsPanelTest(750, 1334) {}
};

TEST_F(AdsPanelPortraitTest, TheHeadingAndTheButtonFrameAPictureThatLeavesBands) {
    AdsPanel* panel = Open();
    engine.StepFrames(1);
    auto* picture = static_cast<engine::RectTransform*>(panel->background->transform());
    EXPECT_NEAR(picture->sizeDelta.x, 750, 1); // fills the width, centred
    // At a width of 750 the 2:1 picture is only 375 high, which leaves bands of about 480 units
    // above and below it.
    EXPECT_NEAR(picture->sizeDelta.y, 375, 1);
    auto* plaque = static_cast<engine::RectTransform*>(panel->titleText->transform()->parent());
    auto* button = static_cast<engine::RectTransform*>(panel->freePlayButton->transform());
    // Just above and just below the picture, not at the far screen edges.
    EXPECT_EQ(plaque->pivot, engine::Vector2(0.5f, 0.f));
    // The pivot is the plaque's lower edge, so its position is half the picture's height plus a
    // gap of 16: 187.5 + 16 = 203.5. The button mirrors this with its pivot on the upper edge and
    // -203.5.
    EXPECT_NEAR(plaque->anchoredPosition.y, 375 / 2.f + 16, 1);
    EXPECT_EQ(button->pivot, engine::Vector2(0.5f, 1.f));
    EXPECT_NEAR(button->anchoredPosition.y, -(375 / 2.f + 16), 1);
}

// In landscape the picture fills the height and leaves no bands to frame, so the plaque keeps its
// anchor at the top centre, 24 units down.
TEST_F(AdsPanelTest, OnALandscapeScreenTheTemplatesPlacesStay) {
    AdsPanel* panel = Open();
    auto* plaque = static_cast<engine::RectTransform*>(panel->titleText->transform()->parent());
    EXPECT_EQ(plaque->anchorMin, engine::Vector2(0.5f, 1.f));
    EXPECT_NEAR(plaque->anchoredPosition.y, -24, 1e-3);
}

TEST_F(AdsPanelTest, TheFreeButtonDoesWhatThePageOffersThenCloses) {
    // Each kind of page opens a different address: the url for the first two, and for APP_STORE a
    // market address built from appID. The url "unused" in the last row would show up if the wrong
    // field were taken.
    const struct {
        AdsPanelData page;
        std::string opened;
    } cases[] = {
        {AdsPanelData(ETipType::OPEN_URL, EGameType::CloudBakery, "com.vomogame.cloudbakery",
                      "https://www.taptap.cn/app/158364", "CloudBakery"),
         "https://www.taptap.cn/app/158364"},
        {AdsPanelData(ETipType::QUN, EGameType::None, "null", promotest::kQQ, "QQ"), promotest::kQQ},
        {AdsPanelData(ETipType::APP_STORE, EGameType::PaperFox, "com.vomogame.paperfox", "unused",
                      "CloudBakery"),
         promotest::kMarket + "details?id=com.vomogame.paperfox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.page.tipType));
        // A list of one page makes the opening page certain, whichever index the panel would
        // otherwise start on.
        ui->adsDataArray = {c.page};
        AdsPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        // Addresses recorded by the previous case are dropped, so the check below proves that one
        // press opens exactly one address.
        ClearOpened();
        panel->freePlayButton->Press();
        EXPECT_EQ(Opened(), std::vector<std::string>{c.opened});
        EXPECT_FALSE(panel->IsShow());
        engine.StepFrames(1); // closing destroys it
        // The dictionary entry must read as null once the panel is destroyed. The next round
        // depends on it, since its Open() has to get a new panel.
        EXPECT_EQ(ui->panelDic[UConst::AdsPanel_PrefabName].Get(), nullptr);
    }
}

TEST_F(AdsPanelTest, TheCloseButtonHidesItAndItCanBeShownAgain) {
    AdsPanel* panel = Open();
    panel->closeBtn->Press();
    EXPECT_FALSE(panel->IsShow());
    // No frame passes between the press and this call, so the same panel is found again. It must
    // also live through the frame that Open() steps.
    EXPECT_EQ(Open(), panel);
    EXPECT_TRUE(panel->IsShow());
}

TEST_F(AdsPanelTest, AMissingPictureIsLoggedAndThePageStaysDark) {
    ui->adsDataArray.push_back(
        AdsPanelData(ETipType::OPEN_URL, EGameType::PaperFox, "", "https://x.test", "NoSuchPicture"));
    AdsPanel* panel = Open();
    // A page with a real picture comes first, so a picture left behind by the failed load would be
    // noticed.
    panel->UpdateBackground(0);
    engine::LogCapture log;
    panel->UpdateBackground(2);
    EXPECT_TRUE(log.Contains("AdsPanel: no promotion image \"UI/Art/AdsImage/NoSuchPicture\""));
    EXPECT_EQ(panel->CurIndex(), 2);
    EXPECT_EQ(Picture(panel)->sprite, nullptr); // not the previous page's picture
    EXPECT_FALSE(Picture(panel)->enabled());
    EXPECT_EQ(panel->freeButtonText->text, "免费玩");
    // From index 2 of three pages, next wraps to 0. The image was switched off for the missing
    // picture, so paging on has to switch it back on.
    panel->MoveNext();
    EXPECT_TRUE(Picture(panel)->enabled());
    EXPECT_EQ(PictureName(panel), "CloudBakery");
}

TEST_F(AdsPanelTest, WithoutPagesShowAdsDoesNothing) {
    ui->adsDataArray.clear();
    // The capture starts before Open() because the message is written while ShowAds runs.
    engine::LogCapture log;
    AdsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShow());
    EXPECT_TRUE(log.Contains("AdsPanel: there are no promotion pages to show"));
    // With no pages there is no count to wrap by and no entry to read, so paging has to return
    // without touching the list.
    panel->MoveNext();
    panel->FreePlayBtnClick(); // nothing to do; it still closes
    EXPECT_TRUE(Opened().empty());
}

} // namespace
