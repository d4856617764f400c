/*
 * Tests the local game-box server through real requests, along with the digest, the signing
 * settings and the form decoder it relies on. A case builds a form, posts it with Ask, which steps
 * frames until the reply is in, and compares the reply's code field. Forms from the fixture are
 * signed correctly, so a case changes one thing and expects the code for that one fault. Server
 * state such as redeemed codes lasts for the whole test, which makes the order of some rows
 * matter.
 */
#include "tools/pavo-server/PavoTestServer.h"

#include "engine/core/Json.h"
#include "tests/engine/net/NetFixture.h"
#include "tests/support/TempDataDir.h"

using engine::WebRequest;
using nettest::NetTest;

namespace {

class PavoTestServerTest : public NetTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. An unreadable
    // reply is reported with its body and comes back as a default Value.
    engine::Value Ask(const std::string& url, const WebRequest::Form& form) {
        auto request = WebRequest::Post(url, form);
        StepUntilDone(*request);
        EXPECT_EQ(request->error(), "");
        auto doc = engine::ParseJson(request->text());
        EXPECT_TRUE(doc && doc->IsObject()) << request->text();
        return doc.value_or(engine::Value());
    }
    static std::string Text(const engine::Value& v, std::string_view key) {
        // A missing field and one that is not a text both read as "(absent)", so a code sent as a
        // number would fail the comparison with "100".
        const engine::Value* f = v.Find(key);
        return f && f->IsString() ? f->AsString() : "(absent)";
    }
};

TEST_F(PavoTestServerTest, Md5IsTheStandardDigest) {
    EXPECT_EQ(pavo::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(pavo::Md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // The digest is taken over the UTF-8 bytes, so the literal must stay UTF-8 in the source.
    EXPECT_EQ(pavo::Md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST_F(PavoTestServerTest, TheSettingsFileHoldsSigningOfTheRightShape) {
    EXPECT_EQ(signing.Check(), "");
    testsupport::TempDataDir dir("pavo-settings");
    std::string error;
    // The first value has 5 characters where 16 are required. The error must name the field
    // without quoting its value, and since the check below searches for "short", wording such as
    // "too short" would fail it too.
    auto path = dir.Write("Bad.asset",
                          R"({"updateSignKey": "short", "updateSignChars": "|#@!", "giftSignPrefix": "abcd",
        "giftSignSeparator": "~", "giftSignSuffix": "^"})");
    EXPECT_FALSE(pavo::PavoSigning::Load(path, error));
    EXPECT_NE(error.find("\"updateSignKey\" must hold 16"), std::string::npos) << error;
    EXPECT_EQ(error.find("short"), std::string::npos) << "the value itself is never shown";
}

TEST_F(PavoTestServerTest, UpdateCheckVerifiesOrderAndToken) {
    const std::string ts = nettest::NowSeconds();
    // Valid for an empty game id at this ts. Rows that reuse it with game id 10086 must get 102,
    // while rows with a wrong order or action get 110 although the token itself fits.
    const std::string good = signing.UpdateToken("", ts);
    const struct {
        const char* name;
        WebRequest::Form form;
        std::string code;
    } cases[] = {
        {"signed", UpdateForm(), "100"},
        {"signed with a game id", UpdateForm("10086"), "100"},
        {"wrong token",
         {{"gameid", ""},
          {"ac", "readgameversion"},
          {"ts", ts},
          {"token", "0123456789abcdef0123456789abcdef"}},
         "102"},
        {"token of another game id",
         {{"gameid", "10086"}, {"ac", "readgameversion"}, {"ts", ts}, {"token", good}},
         "102"},
        {"fields out of order",
         {{"ac", "readgameversion"}, {"gameid", ""}, {"ts", ts}, {"token", good}},
         "110"},
        {"wrong action", {{"gameid", ""}, {"ac", "readversion"}, {"ts", ts}, {"token", good}}, "110"},
        {"missing field", {{"gameid", ""}, {"ac", "readgameversion"}, {"ts", ts}}, "110"},
        {"stale timestamp", UpdateForm("", std::to_string(std::stoll(ts) - 1000)), "101"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Value reply = Ask(server.CheckUpdateUrl(), c.form);
        EXPECT_EQ(Text(reply, "code"), c.code);
        // The result object comes with code 100 and must be absent from a refusal.
        EXPECT_EQ(reply.Find("result") != nullptr, c.code == "100");
    }
}

TEST_F(PavoTestServerTest, UpdateCheckAnswersTheConfiguredVersion) {
    pavo::VersionReply v;
    v.last_client_version = "1.0.12";
    v.force_update = "1";
    v.tiptxt = "新版本";
    server.SetVersionReply(v);
    engine::Value reply = Ask(server.CheckUpdateUrl(), UpdateForm());
    ASSERT_TRUE(reply.Find("result"));
    EXPECT_EQ(Text(*reply.Find("result"), "last_client_version"), "1.0.12");
    EXPECT_EQ(Text(*reply.Find("result"), "force_update"), "1");
    EXPECT_EQ(Text(*reply.Find("result"), "tiptxt"), "新版本");

    // The form is still signed correctly, so 105 comes from the configured reply and not from a
    // failed check.
    v.omitResult = true;
    v.code = "105";
    server.SetVersionReply(v);
    reply = Ask(server.CheckUpdateUrl(), UpdateForm());
    EXPECT_EQ(Text(reply, "code"), "105");
    EXPECT_FALSE(reply.Find("result"));
}

TEST_F(PavoTestServerTest, GiftCodesVerifyOrderTokenClockAndDevice) {
    const std::string ts = nettest::NowSeconds();
    auto withToken = [&](std::string token) {
        auto form = GiftForm("VOMO2024GIFT", "device-1", ts);
        // GiftForm puts the token last, which is what back() relies on.
        form.back().second = std::move(token);
        return form;
    };
    auto reordered = GiftForm("VOMO2024GIFT", "device-1", ts);
    // Swaps gid and secure. Both are empty, so nothing but the order of the names differs.
    std::swap(reordered[3], reordered[4]);
    // The last two rows depend on each other: the first redeems the code and the second finds it
    // used. The refused rows above them use the same code and must not consume it, or "redeems"
    // would get 108.
    const struct {
        const char* name;
        WebRequest::Form form;
        std::string code;
    } cases[] = {
        {"wrong token", withToken("0123456789abcdef0123456789abcdef"), "102"},
        {"token of another code", withToken(signing.GiftToken(ts, "OTHER")), "102"},
        {"fields out of order", reordered, "110"},
        {"stale timestamp", GiftForm("VOMO2024GIFT", "device-1", std::to_string(std::stoll(ts) - 301)),
         "101"},
        {"timestamp not a number", GiftForm("VOMO2024GIFT", "device-1", "soon"), "101"},
        {"empty device", GiftForm("VOMO2024GIFT", ""), "116"},
        {"empty code", GiftForm(""), "111"},
        {"unknown code", GiftForm("NOSUCHCODE"), "115"},
        {"used code", GiftForm("USEDGIFT0001"), "108"},
        {"redeems", GiftForm("VOMO2024GIFT"), "100"},
        {"only once", GiftForm("VOMO2024GIFT"), "108"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(Ask(server.ActivityKeyUrl(), c.form), "code"), c.code);
    }
}

TEST_F(PavoTestServerTest, TheExpectedClockCanBeShifted) {
    // The server now expects a time 28800 seconds behind the real one. A form stamped with the
    // real time is that far ahead and gets 101; one stamped 28800 seconds earlier passes the clock
    // check and gets as far as the code lookup, which answers 115.
    server.SetClockOffset(-8 * 3600);
    const long long now = std::stoll(nettest::NowSeconds());
    EXPECT_EQ(Text(Ask(server.ActivityKeyUrl(), GiftForm("NOSUCHCODE", "d", std::to_string(now))), "code"),
              "101");
    EXPECT_EQ(Text(Ask(server.ActivityKeyUrl(), GiftForm("NOSUCHCODE", "d", std::to_string(now - 8 * 3600))),
                   "code"),
              "115");
}

TEST_F(PavoTestServerTest, DecodesFormsAndRefusesMalformedOnes) {
    // Both %20 and + become a space. Escapes are decoded after the split, so %26 yields a & inside
    // the value instead of starting a new pair.
    auto form = pavo::PavoTestServer::DecodeForm("a=1&b=x%20y+z&c=&%E4%B8%AD=%26");
    ASSERT_TRUE(form);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "1"}, {"b", "x y z"}, {"c", ""}, {"中", "&"}};
    EXPECT_EQ(*form, expected);
    // In turn: a name without =, an empty pair after the last &, an escape cut short, and an
    // escape that is not hex.
    for (const char* bad : {"a", "a=1&", "a=%4", "a=%zz"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(pavo::PavoTestServer::DecodeForm(bad));
    }
}

} // namespace
