// PrivacyLinks: which privacy page each channel opens, and the one agreement page; the
// addresses come from the link settings in force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/LinkSettings.h"
#include "gameplay/GameplayTypes.h"
#include "shell/PrivacyLinks.h"

namespace {

// Replaces the three addresses with distinct ones, so an opened address tells which setting was
// used. The overrides live in LinkSettings, outside the fixture, so the destructor has to clear
// them for later tests.
class PrivacyLinksTest : public ::testing::Test {
protected:
    PrivacyLinksTest() {
        engine::Log::SetConsole(false);
        RegisterGameTypes();
        LinkSettings::SetOverride("privacyUrl", "https://example.test/privacy");
        LinkSettings::SetOverride("privacyUrlGoogle", "https://example.test/privacy-google");
        LinkSettings::SetOverride("userAgreementUrl", "https://example.test/agreement");
    }
    ~PrivacyLinksTest() override {
        LinkSettings::ClearOverrides();
        engine::Log::SetConsole(true);
    }
    engine::Engine engine{engine::EngineConfig{}};
};

TEST_F(PrivacyLinksTest, ThePrivacyPageFollowsTheChannel) {
    // GooglePlay and AppleStore share the second policy page; the other channels listed, None
    // included, get the general one.
    const struct {
        EChannelType channel;
        const char* url;
    } cases[] = {
        {EChannelType::GooglePlay, "https://example.test/privacy-google"},
        {EChannelType::AppleStore, "https://example.test/privacy-google"},
        {EChannelType::None, "https://example.test/privacy"},
        {EChannelType::Pavo, "https://example.test/privacy"},
        {EChannelType::TapTap, "https://example.test/privacy"},
        {EChannelType::TapIO, "https://example.test/privacy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.channel));
        // Opened addresses pile up within a test, so the list is emptied for each row to hold just
        // one.
        engine::Application::state().openedUrls.clear();
        PrivacyLinks::OpenPrivacy(c.channel);
        EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{c.url}));
    }
}

TEST_F(PrivacyLinksTest, TheAgreementIsOnePageForAll) {
    PrivacyLinks::OpenUserAgreement();
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://example.test/agreement"}));
}

TEST_F(PrivacyLinksTest, WithoutOverridesTheSettingsFileDecides) {
    // Drops the overrides made by the constructor. The expected addresses are then read from
    // LinkSettings itself, so editing the settings file does not break the test.
    LinkSettings::ClearOverrides();
    PrivacyLinks::OpenPrivacy(EChannelType::None);
    PrivacyLinks::OpenUserAgreement();
    // Nothing is cleared between the two calls, so this also checks their order: privacy first,
    // agreement second.
    EXPECT_EQ(
        engine::Application::openedUrls(),
        (std::vector<std::string>{LinkSettings::Get().privacyUrl, LinkSettings::Get().userAgreementUrl}));
    // If the settings gave an empty privacy address, the comparison above could still match, so
    // that case is excluded here.
    EXPECT_NE(LinkSettings::Get().privacyUrl, "");
}

} // namespace
