/*
 * Runs TargetExpression::Parse over two tables of texts. A good text must split into a head, which
 * is a type name or a /path with an optional :Type, and a list of field, index and key steps. The
 * steps are joined back into one string so that a table row can state them in a single literal. A
 * bad text must give no result and an error that contains the row's fragment.
 */
#include "engine/driver/TargetExpression.h"

#include <gtest/gtest.h>

namespace {

using engine::TargetExpression;
using engine::TargetStep;

// Steps written back as text: ".a[2][k]".
std::string Steps(const TargetExpression& t) {
    std::string s;
    for (auto& step : t.steps) {
        if (step.kind == TargetStep::Kind::Field) s += "." + step.name;
        if (step.kind == TargetStep::Kind::Index) s += "[" + std::to_string(step.index) + "]";
        // The k: mark keeps a key apart from an index: [2] is index 2, while a key spelled 2 would
        // print as [k:2].
        if (step.kind == TargetStep::Kind::Key) s += "[k:" + step.name + "]";
    }
    return s;
}

TEST(TargetExpressionTest, ParsesHeadsAndSteps) {
    struct Case {
        const char* text;
        const char* path;
        const char* type;
        const char* steps;
    } cases[] = {
        {"GameManager", "", "GameManager", ""},
        {"GameManager.playerData.coin", "", "GameManager", ".playerData.coin"},
        {"VomoEvent.EventManager.m_dicHandlerDic[PAVO_LogicFinish]", "", "VomoEvent",
         ".EventManager.m_dicHandlerDic[k:PAVO_LogicFinish]"},
        {"Shop.itemList[2].price", "", "Shop", ".itemList[2].price"},
        {"Dict.table[\"a b\"][0]", "", "Dict", ".table[k:a b][0]"},
        {"/Root", "/Root", "", ""},
        {"/Root/Child/Grandchild:Button.interactable", "/Root/Child/Grandchild", "Button", ".interactable"},
        {"/Canvas/\"Play Panel\":Text.text", "/Canvas/Play Panel", "Text", ".text"},
        {"/Ore(Clone).activeSelf", "/Ore(Clone)", "", ".activeSelf"},
        {"/\"v1.2\"/x", "/v1.2/x", "", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto t = TargetExpression::Parse(c.text, error);
        // ASSERT, because the checks below dereference t. A row that fails to parse therefore ends
        // the test and the rows after it do not run.
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->path, c.path);
        EXPECT_EQ(t->typeName, c.type);
        EXPECT_EQ(Steps(*t), c.steps);
    }
}

TEST(TargetExpressionTest, RejectsMalformedTargets) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "expected a type name or a /path at the end"},
        {".coin", "expected a type name or a /path at column 1"},
        {"Game..coin", "expected a field name after '.' at column 6"},
        {"Game.list[", "missing ]"},
        {"Game.list[]", "empty []"},
        {"/", "expected an object name"},
        {"/Root:", "expected a type name after ':'"},
        {"/Root/\"open", "unterminated quote"},
        {"Game.coin x", "expected '.' or '[' at column 10"},
        {"9Lives", "expected a type name"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(TargetExpression::Parse(c.text, error));
        // Columns count from 1: in "Game..coin" the second dot is character 6. Rows without a
        // column leave the position unchecked.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
