/*
 * Each call reads the settings again, so a new override shows at the next call.
 */
#include "foundation/UConst.h"

#include "foundation/LinkSettings.h"

std::string UConst::PrivacyUrl() {
    return LinkSettings::Get().privacyUrl;
}
std::string UConst::UserAgreementUrl() {
    return LinkSettings::Get().userAgreementUrl;
}
std::string UConst::PrivacyUrl_Google() {
    return LinkSettings::Get().privacyUrlGoogle;
}
