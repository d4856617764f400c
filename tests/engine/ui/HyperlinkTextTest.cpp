// Clickable ranges of a label: colour, hit testing, the layout hook, links from data.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/HyperlinkText.h"

namespace {

/// Like a consent dialog's text: makes every registered title clickable on each layout.
class TitleLinks : public engine::HyperlinkText {
public:
    // A title that the text lacks gives index -1, which AddHyperlink ignores, so the list may name
    // more titles than the label shows.
    std::vector<std::string> titles;
    int layouts = 0;
    std::vector<std::string> clicked;

    // Ranges are registered here because a change of text throws the old ones away; the hook runs
    // again for the new layout and finds the titles at their new places.
    void AddListeners() override {
        // Counted so that a test can tell a rebuild from a frame that changed nothing.
        ++layouts;
        for (auto& t : titles)
            AddHyperlink(IndexOfText(t), engine::TextRasterizer::CharCount(t), {0, 0, 1, 1},
                         [this](const std::string& s) { clicked.push_back(s); });
    }
};

class HyperlinkTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        links = Centred("Links", {}, {700, 80})->AddComponent<TitleLinks>();
        links->text = "请阅读《隐私政策》和《用户协议》";
        links->fontSize = 32;
        links->alignment = engine::TextAnchor::MiddleCenter;
        links->titles = {"《隐私政策》", "《用户协议》"};
        // Parks the pointer far outside the canvas until a test taps.
        MoveMouse({-10000, -10000});
    }
    /// A screen point over the character `index`, found by probing the label.
    std::optional<engine::Vector2> PointOf(int index) {
        // The label covers x 50..750 and y 260..340. Probing every 2 pixels is fine enough for 32
        // pixel glyphs, and no value comes back if the character isn't found.
        for (float y = 262; y < 340; y += 2)
            for (float x = 52; x < 748; x += 2)
                if (links->CharIndexAt({x, y}) == index) return engine::Vector2{x, y};
        return std::nullopt;
    }
    TitleLinks* links = nullptr;
};

TEST_F(HyperlinkTest, FindsTextByCharacterIndex) {
    // Indices count characters, not bytes: three characters stand before the first title, though
    // they take nine bytes in UTF-8. The title's six and one more put the second at 10.
    EXPECT_EQ(links->IndexOfText("《隐私政策》"), 3);
    EXPECT_EQ(links->IndexOfText("《用户协议》"), 10);
    EXPECT_EQ(links->IndexOfText("absent"), -1);
    EXPECT_EQ(links->IndexOfText(""), -1);
    EXPECT_EQ(links->Substring(10, 6), "《用户协议》");
}

TEST_F(HyperlinkTest, TappingARangeCallsBackWithItsText) {
    e.StepFrames(1);
    // Character 5 lies in the first range (3..8), 12 in the second (10..15), and 1 in neither, so
    // the third tap must add nothing to the list.
    auto onPrivacy = PointOf(5), onUser = PointOf(12), plain = PointOf(1);
    ASSERT_TRUE(onPrivacy && onUser && plain);
    Tap(*onPrivacy);
    Tap(*onUser);
    Tap(*plain);
    EXPECT_EQ(links->clicked, (std::vector<std::string>{"《隐私政策》", "《用户协议》"}));
}

TEST_F(HyperlinkTest, RangesAreDrawnInTheirColour) {
    links->text = "AAAA《隐私政策》";
    links->color = {1, 1, 1, 1};
    links->alignment = engine::TextAnchor::MiddleLeft;
    engine::TextStyle st;
    st.pixelSize = 32;
    // The label is left-aligned from x = 50, so the link starts where the four letters end,
    // measured at the same pixel size.
    int split = 50 + int(engine::TextRasterizer::Measure("AAAA", st).x);
    e.StepFrames(1);
    auto f = Frame();
    int blueRight = 0, blueLeft = 0, white = 0;
    for (int y = 260; y < 340; ++y)
        for (int x = 50; x < 750; ++x) {
            engine::Color c = f->GetPixel(x, y);
            if (c.b > 0.8f && c.r < 0.2f) (x > split ? blueRight : blueLeft)++;
            // A white pixel on the link's side takes 1000 off, so stray white there sinks the
            // total below the limit.
            if (c.r > 0.8f && c.b > 0.8f) white += x < split ? 1 : -1000;
        }
    EXPECT_GT(blueRight, 100);
    EXPECT_EQ(blueLeft, 0);
    EXPECT_GT(white, 50);
}

TEST_F(HyperlinkTest, RangesAreRebuiltWhenTheTextChanges) {
    // Three frames with unchanged text must cost one layout only.
    e.StepFrames(3);
    EXPECT_EQ(links->layouts, 1);
    ASSERT_EQ(links->hyperlinks().size(), 2u);
    links->text = "只有《用户协议》";
    e.StepFrames(1);
    EXPECT_EQ(links->layouts, 2);
    ASSERT_EQ(links->hyperlinks().size(), 1u);
    // Two characters precede the title, so the range is 2..7 and character 3 is inside it. The
    // other title is gone from the text and leaves no range.
    EXPECT_EQ(links->hyperlinks()[0].start, 2);
    auto p = PointOf(3);
    ASSERT_TRUE(p);
    EXPECT_TRUE(links->ClickAt(*p));
    EXPECT_EQ(links->clicked, (std::vector<std::string>{"《用户协议》"}));
}

TEST_F(HyperlinkTest, RangesOutsideTheTextAreIgnored) {
    links->RemoveAllHyperlinks();
    links->AddHyperlink(-1, 3, {}, nullptr);
    // The text has 16 characters, so a range from 14 to 19 runs past its end. The other two calls
    // try a negative start and an empty range.
    links->AddHyperlink(14, 5, {}, nullptr);
    links->AddHyperlink(2, 0, {}, nullptr);
    EXPECT_TRUE(links->hyperlinks().empty());
}

TEST_F(HyperlinkTest, LinksFromSceneDataRaiseTheirEvent) {
    auto* data = Centred("Data", {0, -200}, {700, 80})->AddComponent<engine::HyperlinkText>();
    data->text = "Open the 《用户协议》 now";
    data->fontSize = 32;
    engine::HyperlinkEntry entry;
    entry.text = "《用户协议》";
    data->links.push_back(entry);
    int raised = 0;
    // push_back stored a copy of the entry, so the listener has to go on the element in the list.
    data->links[0].onClick.AddListener([&] { ++raised; });
    std::string seen;
    data->onHyperlinkClick = [&](const std::string& s) { seen = s; };
    e.StepFrames(1);
    ASSERT_EQ(data->hyperlinks().size(), 1u);
    bool hit = false;
    for (float x = 52; x < 748 && !hit; x += 2)
        for (float y = 62; y < 140 && !hit; y += 2)
            if (data->CharIndexAt({x, y}) == 11) hit = data->ClickAt({x, y});
    EXPECT_TRUE(hit);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, "《用户协议》");
}

} // namespace
