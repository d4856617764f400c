/*
 * Puts an underscore before each capital except a leading one, so "privacyURL" would give
 * STONEDELVER_PRIVACY_U_R_L.
 */
#include "foundation/SettingsLayers.h"

#include <cctype>

std::string SettingsEnvName(std::string_view field) {
    std::string out = "STONEDELVER_";
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}
