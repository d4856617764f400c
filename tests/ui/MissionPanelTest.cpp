// The mission list: each entry's name with progress or the finished mark, its description
// with the target, the icon's tint, and redrawing on every opening.
#include <gtest/gtest.h>

#include <string>

#include "ShopMissionFixture.h"

namespace {

// Checks what the mission list draws for stored progress, for progress made while it is open or
// hidden, for a changed language and for a missing mission. Each test builds the panel, starts the
// manager and only then shows the panel, because the entries get their texts and tints on showing.
// Entries are looked up by mission type, so their order in the list does not matter.
class MissionPanelTest : public shoptest::ShopMissionTest {
protected:
    // Gives null when no entry has the type. The tests use the result unchecked, so they may ask
    // only for types the panel holds.
    MissionPanelItem* EntryOf(MissionType mt) const {
        for (auto& ref : missionPanel->itemList)
            if (ref->mt == mt) return ref.Get();
        return nullptr;
    }
};

} // namespace

TEST_F(MissionPanelTest, EntriesShowProgressOrTheFinishedMarkWithTheIconTintedByState) {
    struct Case {
        MissionType mt;
        int tracked; // stored best value; -1: never progressed
        bool finished;
        std::string name, desc;
        bool white;
    };
    // A finished row loses its numbers: Coin with 650 stored reads as finished, not as 650/500.
    // The white tint goes with the finished flag in each row.
    const Case cases[] = {
        {MissionType::Coin, 120, false, "宝藏满仓 (120/500)", "同时持有 500 枚金币。", false},
        {MissionType::Coin, 650, true, "宝藏满仓 (已完成)", "同时持有 500 枚金币。", true},
        {MissionType::Day, -1, false, "坚持不懈 (0/7)", "坚持挖矿 7 天。", false},
        {MissionType::Food, 2, true, "皇家盛宴 (已完成)", "拥有 2 种食物。", true},
        {MissionType::Weapon, 1, false, "兵器收藏家 (1/3)", "拥有 3 件武器。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, and the row with -1 relies on its value key being absent, so
        // earlier keys must go first.
        store().DeleteAll();
        const std::string type(engine::EnumName(c.mt));
        // The key is the type's name between "m" and "v", as in mCoinv. It is written before the
        // manager starts, so that the start already finds it.
        if (c.tracked >= 0) store().SetInt("m" + type + "v", c.tracked);
        if (c.finished) store().SetInt("m" + type + "f", 1);
        MakeMissionPanel();
        StartManager();
        missionPanel->Show();

        MissionPanelItem* entry = EntryOf(c.mt);
        EXPECT_EQ(entry->nameText->text, c.name);
        EXPECT_EQ(entry->descText->text, c.desc);
        EXPECT_EQ(entry->icon->color, c.white ? engine::Color::White() : kNoGet);
        // Panel and manager both go before the next row builds its own, so two sets never stand
        // side by side.
        engine.DestroyImmediate(missionPanel->gameObject());
        engine.DestroyImmediate(gm->gameObject());
        gm = nullptr;
    }
}

TEST_F(MissionPanelTest, ShowRedrawsEveryEntryAndLabelsTheTitle) {
    MakeMissionPanel();
    StartManager();
    missionPanel->Show();
    EXPECT_TRUE(missionPanel->IsShow());
    EXPECT_EQ(missionPanel->missionTitle->text, "国王的任务");
    EXPECT_EQ(EntryOf(MissionType::Coin)->nameText->text, "宝藏满仓 (0/500)");

    // Progress made while open shows only on the next opening.
    gm->AddCoin(320);
    EXPECT_EQ(EntryOf(MissionType::Coin)->nameText->text, "宝藏满仓 (0/500)");
    missionPanel->Hide();
    // The total is now 320 + 200 = 520, past the target of 500, and was reached while the panel
    // was hidden.
    gm->AddCoin(200);
    missionPanel->Show();
    EXPECT_EQ(EntryOf(MissionType::Coin)->nameText->text, "宝藏满仓 (已完成)");
    EXPECT_EQ(EntryOf(MissionType::Coin)->icon->color, engine::Color::White());
    EXPECT_EQ(EntryOf(MissionType::Day)->icon->color, kNoGet);
}

TEST_F(MissionPanelTest, TheDescriptionAndNameFollowTheLanguageInForce) {
    MakeMissionPanel();
    StartManager();
    gm->AddDay(2);
    // Switched after the progress but before showing, so the count of 2 must survive while the
    // words around it change.
    Localization::Instance()->SetLanguage(engine::SystemLanguage::English);
    missionPanel->Show();
    EXPECT_EQ(missionPanel->missionTitle->text, "The King's Quests");
    EXPECT_EQ(EntryOf(MissionType::Day)->nameText->text, "Steadfast Delver (2/7)");
    EXPECT_EQ(EntryOf(MissionType::Day)->descText->text, "Keep digging for 7 days.");
}

TEST_F(MissionPanelTest, AnEntryWithoutAMissionOfItsTypeLogsAndKeepsItsTexts) {
    MakeMissionPanel();
    auto missions = shoptest::Missions();
    // The index depends on the order of Missions(); if that list is reordered, this must still
    // remove the Day mission.
    missions.erase(missions.begin() + 3); // no Day mission
    StartManager(shoptest::ShopItems(), missions);
    MissionPanelItem* day = EntryOf(MissionType::Day);
    // A text the panel would not write itself, so finding it afterwards proves the entry was left
    // alone.
    day->nameText->text = "placeholder";
    engine::LogCapture log;
    missionPanel->Show();
    EXPECT_TRUE(log.Contains("no Day mission"));
    EXPECT_EQ(day->nameText->text, "placeholder");
    EXPECT_EQ(EntryOf(MissionType::Coin)->nameText->text, "宝藏满仓 (0/500)")
        << "the other entries still draw";
}
