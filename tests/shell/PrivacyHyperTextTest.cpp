// PrivacyHyperText: which registrations make a range, in what colour, and that removing the
// listeners forgets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "gameplay/GameplayTypes.h"
#include "shell/PrivacyHyperText.h"

namespace {

// Puts one link text on a canvas. Its sentence names the privacy policy twice, at characters 3 and
// 17, and the agreement once, at 10, which lets the tests tell a first occurrence from a later
// one.
class PrivacyHyperTextTest : public ::testing::Test {
protected:
    PrivacyHyperTextTest() {
        engine::Log::SetConsole(false);
        // Both sets of types are registered before the scene and its components are created.
        engine::RegisterUiTypes();
        RegisterGameTypes();
        e.scenes().CreateScene("boot");
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::CreateUI("Text", canvas->transform());
        static_cast<engine::RectTransform*>(go->transform())->sizeDelta = {900, 200};
        links = go->AddComponent<PrivacyHyperText>();
        links->fontSize = 28;
        links->color = {0.2f, 0.1f, 0.3f, 1};
        links->text = "请阅读《隐私政策》和《用户协议》，《隐私政策》很重要。";
    }
    ~PrivacyHyperTextTest() override { engine::Log::SetConsole(true); }

    /// Lays the text out as drawing would (a hit test needs the picture) and returns the ranges.
    const std::vector<engine::HyperlinkText::Hyperlink>& Ranges() {
        links->CharIndexAt({0, 0});
        return links->hyperlinks();
    }

    // Members are initialised before the constructor body runs, so the engine already exists when
    // the body creates the scene. It owns the text object; links is only a borrowed pointer.
    engine::Engine e{engine::EngineConfig{}};
    PrivacyHyperText* links = nullptr;
    std::vector<std::string> clicked;
    PrivacyHyperText::ClickCallback record = [this](const std::string& s) { clicked.push_back(s); };
};

TEST_F(PrivacyHyperTextTest, EachTextIsClickableAtItsFirstOccurrenceInItsColour) {
    const engine::Color blue{0, 0, 1, 1};
    links->OnClick("《用户协议》", blue, record);
    links->OnClick("《隐私政策》", record);
    const auto& ranges = Ranges();
    // Ranges come in the order of registration, not of position: the agreement at 10 precedes the
    // policy at 3. Offsets count characters, not UTF-8 bytes, by which the first start would be
    // 30.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, 10);
    EXPECT_EQ(ranges[0].length, 6);
    EXPECT_EQ(ranges[0].color, blue);
    EXPECT_EQ(ranges[1].start, 3); // the first of the two, not the later one
    EXPECT_EQ(ranges[1].color, links->color);
    ranges[0].callback("《用户协议》");
    EXPECT_EQ(clicked, (std::vector<std::string>{"《用户协议》"}));
}

TEST_F(PrivacyHyperTextTest, EmptyTextsMissingCallbacksAndAbsentTextsMakeNoRange) {
    links->OnClick("", record);
    links->OnClick("《隐私政策》", nullptr);
    // An empty text or a null callback is dropped at registration. A text that does not occur is
    // kept as an entry and merely yields no range.
    EXPECT_TRUE(links->Entries().empty());
    links->OnClick("《儿童隐私保护指引》", record);
    EXPECT_EQ(links->Entries().size(), 1u);
    EXPECT_TRUE(Ranges().empty());
}

TEST_F(PrivacyHyperTextTest, ATextLaidOutBeforeTheRegistrationGetsTheRangeToo) {
    // This call matters beyond its check: it lays the text out with no registrations, so the later
    // one has to refresh an existing layout.
    EXPECT_TRUE(Ranges().empty());
    links->OnClick("《用户协议》", record);
    EXPECT_EQ(Ranges().size(), 1u);
}

TEST_F(PrivacyHyperTextTest, RemovingTheListenersForgetsEveryRegistration) {
    links->OnClick("《隐私政策》", record);
    ASSERT_EQ(Ranges().size(), 1u);
    links->RemoveListeners();
    // Read directly instead of through Ranges(), so the ranges must be gone at once, not after the
    // next layout.
    EXPECT_TRUE(links->hyperlinks().empty());
    EXPECT_TRUE(links->Entries().empty());
    // A new text that contains the title forces a fresh search; a registration that had survived
    // would produce a range again.
    links->text = "《隐私政策》";
    EXPECT_TRUE(Ranges().empty());
}

} // namespace
