/*
 * Loads the values that sign requests and turns them into MD5 tokens. Load copies five text fields
 * from a JSON file into a PavoSigning and hands it out only once Check has accepted every length.
 * UpdateToken and GiftToken then join those values with the request's data and pass the result to
 * Md5Hex. The token methods do not run Check, so values set directly in memory need it called
 * first. Error texts name the file, the field and lengths, not a field's content.
 */
#include "tools/pavo-server/PavoSigning.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace pavo {

// Each byte gives two digits, the high half first: 0x3f becomes "3f". If the digest cannot be
// computed, the result is an empty string.
std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr)) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::filesystem::path DefaultSettingsFile() {
    return std::filesystem::path(STONEDELVER_RESOURCE_DIR) / "Settings" / "PavoSettings.asset";
}

std::string PavoSigning::Check() const {
    // The values are held by reference, so the table makes no copies of them. Lengths are counted
    // in bytes, and the first field that does not fit is the one reported.
    const struct {
        const char* name;
        const std::string& value;
        size_t length;
    } fields[] = {{"updateSignKey", updateSignKey, 16},
                  {"updateSignChars", updateSignChars, 4},
                  {"giftSignPrefix", giftSignPrefix, 4},
                  {"giftSignSeparator", giftSignSeparator, 1},
                  {"giftSignSuffix", giftSignSuffix, 1}};
    for (auto& f : fields)
        if (f.value.size() != f.length)
            return std::string("\"") + f.name + "\" must hold " + std::to_string(f.length) +
                   " character(s), it holds " + std::to_string(f.value.size());
    return {};
}

std::optional<PavoSigning> PavoSigning::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The two flags turn off exceptions and allow comments. Broken JSON therefore arrives as a
    // discarded value, which the next line tests.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    PavoSigning s;
    const std::pair<const char*, std::string*> fields[] = {{"updateSignKey", &s.updateSignKey},
                                                           {"updateSignChars", &s.updateSignChars},
                                                           {"giftSignPrefix", &s.giftSignPrefix},
                                                           {"giftSignSeparator", &s.giftSignSeparator},
                                                           {"giftSignSuffix", &s.giftSignSuffix}};
    for (auto& [name, out] : fields) {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) {
            error = file.string() + ": \"" + name + "\" is missing or not a text";
            return std::nullopt;
        }
        *out = it->get<std::string>();
    }
    if (std::string why = s.Check(); !why.empty()) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    return s;
}

std::string PavoSigning::UpdateToken(std::string_view gameid, std::string_view ts) const {
    // substr keeps a malformed (unchecked) value from reading past its end.
    auto c = [this](size_t i) { return updateSignChars.substr(std::min(i, updateSignChars.size()), 1); };
    // With updateSignChars "wxyz", gameid "7" and ts "5", the joined text is "w7x", then the key,
    // then "y5z".
    std::string joined = c(0);
    joined += gameid;
    joined += c(1);
    joined += updateSignKey;
    joined += c(2);
    joined += ts;
    joined += c(3);
    return Md5Hex(joined);
}

std::string PavoSigning::GiftToken(std::string_view ts, std::string_view key) const {
    std::string joined = giftSignPrefix;
    joined += ts;
    joined += giftSignSeparator;
    joined += key;
    joined += giftSignSuffix;
    return Md5Hex(joined);
}

} // namespace pavo
