/*
 * Picks the address of a privacy document and hands it to Application::OpenURL; the channel
 * matters for the policy, not for the agreement.
 */
#include "shell/PrivacyLinks.h"

#include "engine/core/Application.h"
#include "foundation/UConst.h"

void PrivacyLinks::OpenPrivacy(EChannelType channel) {
    const bool global = channel == EChannelType::GooglePlay || channel == EChannelType::AppleStore;
    engine::Application::OpenURL(global ? UConst::PrivacyUrl_Google() : UConst::PrivacyUrl());
}

void PrivacyLinks::OpenUserAgreement() {
    engine::Application::OpenURL(UConst::UserAgreementUrl());
}
