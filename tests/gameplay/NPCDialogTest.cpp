// An NPC's speech bubble: it shows a line of its NPC (an empty line leaves it hidden),
// replaces it in place, hides on request, and while shown sits at the main camera's screen
// point of the point above the NPC, placed in the screen-space canvas's own units.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "gameplay/NPCDialog.h"

using gameplaytest::GameplayTest;

namespace {

// Builds the entry for one NPC: the first list feeds ShowRandomDialog, the second
// ShowOnAttackDialog. The tests give one line per list, so the random choice has a single outcome
// and the exact text can be checked.
NpcDialogData Lines(std::vector<std::string> normal, std::vector<std::string> struck) {
    NpcDialogData d;
    d.normalDialog = std::move(normal);
    d.onAttackDialog = std::move(struck);
    return d;
}

class NPCDialogTest : public GameplayTest {
protected:
    NPCDialogTest() {
        // 1334 × 750 screen, 10 world units high: 75 pixels per unit, origin at the centre.
        camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        // orthographicSize is half the visible height, so 5 gives the 10 world units, and 750 / 10
        // = 75 pixels per unit.
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;

        // The canvas scales by 2: 667 × 375 canvas units.
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        // Both axes give the same factor, 1334 / 667 = 2 and 750 / 375 = 2, so the scale does not
        // depend on which axis the scaler matches.
        scaler->referenceResolution = {667, 375};
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* bubbleObject = engine::GameObject::CreateUI("KingBubble", canvas->transform());
        bubble = bubbleObject->AddComponent<NPCDialog>();
        bubble->npcType = PlayerActionType::King;
        bubble->dialogText = bubbleObject->AddComponent<engine::Text>();
        // A marker text: the test with empty lines checks that it is still there, which shows that
        // the label was not written at all.
        bubble->dialogText->text = "old";
        point = engine::GameObject::Create("KingTop");
        point->transform()->SetPosition({2, 1, 0});
        bubble->followTsf = point->transform();
        // The bubble starts hidden, so a later Shown() can only come from a show call.
        bubbleObject->SetActive(false);

        gm = StartManager();
        gm->npcDialogDic[PlayerActionType::King] = Lines({"hello"}, {"ouch"});
    }

    // Reads the bubble's own active flag, which is what showing and hiding change.
    bool Shown() const { return bubble->gameObject()->activeSelf(); }
    // The cast gives a null pointer for a plain Transform; it works here because CreateUI made the
    // bubble object.
    engine::RectTransform* Rect() const { return dynamic_cast<engine::RectTransform*>(bubble->transform()); }

    engine::GameObject* camera = nullptr;
    engine::GameObject* point = nullptr;
    NPCDialog* bubble = nullptr;
    GameManager* gm = nullptr;
};

} // namespace

TEST_F(NPCDialogTest, ALineShowsTheBubbleAtTheScreenPointAboveTheNpc) {
    engine::LogCapture log;
    bubble->ShowRandomDialog();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bubble->dialogText->text, "hello");
    EXPECT_TRUE(log.Contains("dialog hello"));
    // No frame has been stepped since the show call, so the call itself has to place the bubble;
    // waiting for the next update would leave it at its old place for a frame.
    engine::Vector3 p = bubble->transform()->position();
    // The screen centre is (667, 375) and the point is at (2, 1): 667 + 2 × 75 = 817 and 375 + 1 ×
    // 75 = 450.
    EXPECT_NEAR(p.x, 817, 1e-2);
    EXPECT_NEAR(p.y, 450, 1e-2);
    // In canvas units, from the canvas centre.
    EXPECT_NEAR(Rect()->anchoredPosition.x, 75, 1e-2);
    // The offset from the screen centre is 150 by 75 pixels; divided by the canvas scale of 2 it
    // is 75 by 37.5.
    EXPECT_NEAR(Rect()->anchoredPosition.y, 37.5f, 1e-2);
}

TEST_F(NPCDialogTest, TheShownBubbleFollowsThePointAndTheCameraEveryFrame) {
    bubble->ShowOnAttackDialog();
    ASSERT_TRUE(Shown());
    point->transform()->SetPosition({-2, 0, 0});
    engine.StepFrames(1);
    // The point is now 2 units left of the camera and level with it: 667 - 150 = 517, and y stays
    // at the centre, 375.
    EXPECT_NEAR(bubble->transform()->position().x, 517, 1e-2);
    EXPECT_NEAR(bubble->transform()->position().y, 375, 1e-2);
    camera->transform()->SetPosition({-2, -1, -10});
    engine.StepFrames(1);
    // The camera now has the same x as the point and is 1 unit below it, so the bubble is centred
    // in x and 75 pixels above the centre in y.
    EXPECT_NEAR(bubble->transform()->position().x, 667, 1e-2);
    EXPECT_NEAR(bubble->transform()->position().y, 450, 1e-2);
}

TEST_F(NPCDialogTest, ANewLineReplacesTheOldOneAndHideDialogHides) {
    bubble->ShowRandomDialog();
    bubble->ShowOnAttackDialog();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(bubble->dialogText->text, "ouch");
    bubble->HideDialog();
    EXPECT_FALSE(Shown());
    // A further frame shows that the per-frame following does not bring a hidden bubble back.
    engine.StepFrames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(NPCDialogTest, AnEmptyLineLeavesTheBubbleHidden) {
    struct Case {
        const char* name;
        PlayerActionType type;
        bool struck;
    };
    // Food gets an entry whose lists are not empty but hold an empty line, while Mine gets no
    // entry from this fixture; both have to end in a hidden bubble.
    gm->npcDialogDic[PlayerActionType::Food] = Lines({""}, {""});
    const Case cases[] = {
        {"missing normal text", PlayerActionType::Food, false},
        {"missing struck text", PlayerActionType::Food, true},
        {"npc without lines", PlayerActionType::Mine, true},
        {"no type", PlayerActionType::None, false},
    };
    for (const Case& c : cases) {
        bubble->npcType = c.type;
        // A capture for each case, so that a line logged by an earlier case cannot satisfy the
        // check below.
        engine::LogCapture log;
        c.struck ? bubble->ShowOnAttackDialog() : bubble->ShowRandomDialog();
        EXPECT_FALSE(Shown()) << c.name;
        EXPECT_EQ(bubble->dialogText->text, "old") << c.name;
        // Only ShowRandomDialog is required to log, even when it has nothing to show; the struck
        // cases leave the log unchecked.
        if (!c.struck) {
            EXPECT_TRUE(log.Contains("dialog ")) << c.name;
        }
    }
}
