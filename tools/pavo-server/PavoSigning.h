#pragma once
// The request signing shared by the game and the game-box's servers, read from
// resources/Settings/PavoSettings.asset. The values are secrets: never print them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pavo {

struct PavoSigning {
    std::string updateSignKey;     // 16 characters
    std::string updateSignChars;   // 4 characters: before, between and after the joined parts
    std::string giftSignPrefix;    // 4 characters
    std::string giftSignSeparator; // 1 character
    std::string giftSignSuffix;    // 1 character

    /// Reads the settings file (JSON with comments); nullopt with `error` naming the file
    /// and the field (never its value) when it is missing or malformed.
    static std::optional<PavoSigning> Load(const std::filesystem::path& file, std::string& error);
    /// The same checks on values already in memory; empty when they fit.
    std::string Check() const;

    /// MD5 of c0 + gameid + c1 + updateSignKey + c2 + ts + c3.
    std::string UpdateToken(std::string_view gameid, std::string_view ts) const;
    /// MD5 of giftSignPrefix + ts + giftSignSeparator + key + giftSignSuffix.
    std::string GiftToken(std::string_view ts, std::string_view key) const;
};

/// 32 lowercase hexadecimal digits of the MD5 digest of the bytes.
std::string Md5Hex(std::string_view bytes);

/// The source tree's settings file (the program's default).
std::filesystem::path DefaultSettingsFile();

} // namespace pavo
