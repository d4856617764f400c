#pragma once
// Opens the privacy documents in the platform's browser. The application object will offer
// these as its own operations; until it exists the information panel calls them directly.
#include "shell/EChannelType.h"

class PrivacyLinks {
public:
    /// The Google/Apple privacy policy on those two stores, the domestic one on every other
    /// channel (None included).
    static void OpenPrivacy(EChannelType channel);
    /// The user agreement, whatever the channel.
    static void OpenUserAgreement();
};
