/*
 * Keeps one table of texts for the language in force and answers lookups from it. Awake leads
 * through InitSystemLanguage to SetLanguage, which picks a file by asset name and has LoadTable
 * parse it into curLanguageDic. Lookups before that find an empty table. Changing language at run
 * time takes two independent calls: SetLanguage swaps the table, UpdateSystemLanguage makes the
 * choice last until the next start. The getters differ in what they give for a missing key: empty
 * text, a fallback or the key itself.
 */
#include "shell/Localization.h"

#include <fmt/core.h>

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "foundation/UConst.h"

using engine::SystemLanguage;

namespace {

// Bounds of a language file, far above the real ones (a few KB, lines of a few hundred bytes):
// a larger file is not read (the table in force stays), a longer line is skipped.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxLineBytes = 16 << 10;

// White space as Unicode has it, in UTF-8: ASCII, NEL, no-break, ogham, the U+2000 block,
// line/paragraph separators, narrow no-break, math space, ideographic space (full width) and
// the zero-width no-break space that editors leave as a byte-order mark.
constexpr std::string_view kSpaces[] = {" ",
                                        "\t",
                                        "\r",
                                        "\n",
                                        "\v",
                                        "\f",
                                        "\xC2\x85",
                                        "\xC2\xA0",
                                        "\xE1\x9A\x80",
                                        "\xE2\x80\x80",
                                        "\xE2\x80\x81",
                                        "\xE2\x80\x82",
                                        "\xE2\x80\x83",
                                        "\xE2\x80\x84",
                                        "\xE2\x80\x85",
                                        "\xE2\x80\x86",
                                        "\xE2\x80\x87",
                                        "\xE2\x80\x88",
                                        "\xE2\x80\x89",
                                        "\xE2\x80\x8A",
                                        "\xE2\x80\xA8",
                                        "\xE2\x80\xA9",
                                        "\xE2\x80\xAF",
                                        "\xE2\x81\x9F",
                                        "\xE3\x80\x80",
                                        "\xEF\xBB\xBF"};

// Compares whole byte sequences, so a multi-byte space is removed entirely or not at all. One pass
// over the list is not enough for mixed spaces: of space, tab, space at the front, the first pass
// takes two and the second the last. The loop ends after a pass that removes nothing. The result
// points into the caller's text.
std::string_view Trim(std::string_view s) {
    for (bool again = true; again;) {
        again = false;
        for (std::string_view sp : kSpaces) {
            if (s.starts_with(sp)) s.remove_prefix(sp.size()), again = true;
            if (s.ends_with(sp)) s.remove_suffix(sp.size()), again = true;
        }
    }
    return s;
}

// Checks only lead bytes and the continuation bytes after them, not which code point they encode.
// LoadTable uses the answer just for a log line; the entries are kept either way.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE4 >> 4 is 0xE, so three bytes. A
        // continuation byte in lead position, such as 0x80, matches no pattern and gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A character cut off at the end of the text fails here, before the loop below would read
        // past the view.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += n;
    }
    return true;
}

// Only a backslash followed by n is replaced; any other backslash is copied. There is no escape
// for the backslash itself: two of them before an n give one backslash and a line break. The
// output is never longer than the input, so the reserved size is enough.
std::string UnescapeLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

/// Composite formatting: "{N}" takes argument N, "{{" and "}}" are braces. A placeholder
/// that is malformed or names a missing argument is kept as written (and reported).
std::string Compose(const std::string& format, const std::vector<std::string>& args, bool& faulty) {
    std::string out;
    // The first '}' at or after the current '{', searched again only once passed, so that a
    // text of many '{' and no '}' is not scanned to its end for each of them.
    size_t close = 0;
    bool closeFound = false;
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if ((ch == '{' || ch == '}') && i + 1 < format.size() && format[i + 1] == ch) {
            out += ch;
            ++i;
            continue;
        }
        if (ch == '{') {
            if (!closeFound || (close != std::string::npos && close < i)) {
                close = format.find('}', i);
                closeFound = true;
            }
            // Without a closing brace the inner text is empty, which fails the digits test and
            // leaves the "{" as written.
            std::string_view inner = close == std::string::npos
                                         ? std::string_view{}
                                         : std::string_view(format).substr(i + 1, close - i - 1);
            size_t index = 0;
            // More digits than any argument list has could wrap around to a small index.
            bool digits = !inner.empty() && inner.size() <= 9;
            for (char d : inner) {
                if (d < '0' || d > '9') {
                    digits = false;
                    break;
                }
                index = index * 10 + size_t(d - '0');
            }
            // Leading zeros are accepted: "{01}" is argument 1. The argument goes straight to the
            // output and is not scanned again, so braces inside it stay as they are.
            if (digits && index < args.size()) {
                out += args[index];
                // Leaves i on the closing brace; the loop's own increment then moves past it.
                i = close;
                continue;
            }
            // Only the "{" is written for a faulty placeholder; the following characters are
            // copied by later rounds, so "{x}" appears whole. A single "}" is copied without being
            // reported.
            faulty = true;
        }
        out += ch;
    }
    return out;
}

} // namespace

void Localization::Awake() {
    InitSystemLanguage();
}

void Localization::InitSystemLanguage() {
    std::string stored = engine::Prefs::GetString(UConst::Key_SystemLanguage, "");
    SystemLanguage chosen;
    if (stored.empty()) {
        SystemLanguage device = engine::Application::systemLanguage();
        bool chinese = device == SystemLanguage::Chinese || device == SystemLanguage::ChineseTraditional ||
                       device == SystemLanguage::ChineseSimplified;
        chosen = chinese ? SystemLanguage::Chinese : SystemLanguage::English;
        // Storing the device's language makes it the choice for later starts too: changing the
        // device language afterwards has no effect here.
        UpdateSystemLanguage(chosen);
    } else if (stored == "Chinese") {
        chosen = SystemLanguage::Chinese;
    } else if (stored == "English") {
        chosen = SystemLanguage::English;
    } else {
        // Any other stored name leaves both the current language and the table as they were.
        return;
    }
    SetLanguage(chosen);
}

// The stored text is the enumerator's name, which InitSystemLanguage compares with "Chinese" and
// "English"; the spellings must stay equal.
void Localization::UpdateSystemLanguage(SystemLanguage sl) {
    engine::Prefs::SetString(UConst::Key_SystemLanguage, engine::EnumName(sl));
}

void Localization::SetLanguage(SystemLanguage language) {
    if (language == curLanguage) return;
    // Set before the search, so asking again for the same language returns at once, even if its
    // file was absent or refused. The first file with a matching name is used.
    curLanguage = language;
    std::string fileName = GetLanguageFileName(language);
    for (auto& file : languages)
        if (file && file->name() == fileName) {
            LoadTable(*file);
            return;
        }
}

void Localization::LoadTable(const engine::TextAsset& file) {
    if (file.text.size() > kMaxFileBytes) {
        engine::Log::Error(fmt::format("language file \"{}\" is larger than {} bytes: not read", file.path(),
                                       kMaxFileBytes));
        return;
    }
    // Cleared only after the size check, so a refused file costs nothing; from here on no entry of
    // the previous language remains.
    curLanguageDic.clear();
    std::string_view text = file.text;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3); // a UTF-8 byte-order mark is not part of a key
    int lineNumber = 0;
    // The last line needs no line break: for "a=1\nb=2", 7 bytes long, lines start at 0 and 4,
    // then pos becomes 8 and the loop ends. A final line break only adds an empty line, which has
    // no "=" and is skipped.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.size() > kMaxLineBytes) {
            engine::Log::Error(fmt::format("language file \"{}\" line {} is longer than {} bytes: skipped",
                                           file.path(), lineNumber, kMaxLineBytes));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(Trim(line.substr(0, eq)));
        // Trimming comes before unescaping, so a "\n" written at the end of a value survives as a
        // line break, while the carriage return of a Windows line ending is removed.
        auto [it, added] =
            curLanguageDic.insert_or_assign(key, UnescapeLineBreaks(Trim(line.substr(eq + 1))));
        if (!added)
            engine::Log::Warning(
                fmt::format("language file \"{}\" line {}: key \"{}\" appears again; the later text wins",
                            file.path(), lineNumber, key));
    }
    // An empty, truncated or binary file would otherwise blank every text without a word.
    if (curLanguageDic.empty())
        engine::Log::Error(
            fmt::format("language file \"{}\" holds no key=value line: every text stays empty", file.path()));
    else if (!ValidUtf8(text))
        engine::Log::Error(fmt::format(
            "language file \"{}\" is not valid UTF-8: some texts will show wrongly", file.path()));
}

// A missing key and an entry with an empty value look the same to the caller.
std::string Localization::GetString(const std::string& key) const {
    auto it = curLanguageDic.find(key);
    return it == curLanguageDic.end() ? std::string() : it->second;
}

// An entry that is present but empty also gives the fallback.
std::string Localization::GetStringOr(const std::string& key, const std::string& fallback) const {
    auto it = curLanguageDic.find(key);
    return it == curLanguageDic.end() || it->second.empty() ? fallback : it->second;
}

// A missing key is itself used as the format, so placeholders in it are filled as well. With the
// entry "v{0}" and the argument "1.2" the result is "v1.2". A faulty placeholder is logged, but
// the text is still returned.
std::string Localization::GetFormatString(const std::string& key, const std::vector<std::string>& p) const {
    auto it = curLanguageDic.find(key);
    const std::string& format = it == curLanguageDic.end() ? key : it->second;
    bool faulty = false;
    std::string out = Compose(format, p, faulty);
    if (faulty)
        engine::Log::Error(fmt::format("text \"{}\" has a placeholder without a matching argument ({} given)",
                                       key, p.size()));
    return out;
}

std::string Localization::GetLanguageFileName(SystemLanguage sl) {
    switch (sl) {
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::English:
        return "English";
    default:
        return {};
    }
}

std::string Localization::GetLanguageShowName(SystemLanguage sl) {
    switch (sl) {
    case SystemLanguage::Chinese:
        return "简体中文";
    case SystemLanguage::English:
        return "English";
    default:
        return {};
    }
}

void Localization::Reflect(engine::TypeBuilder<Localization>& t) {
    Singleton<Localization>::Reflect(t);
    t.Field("curLanguage", &Localization::curLanguage);
    t.Field("languages", &Localization::languages);
    // The table is registered as state because LoadTable builds it at run time; the scene supplies
    // the files in languages instead.
    t.State("curLanguageDic", &Localization::curLanguageDic);
    t.Op("InitSystemLanguage", &Localization::InitSystemLanguage);
    t.Op("UpdateSystemLanguage", &Localization::UpdateSystemLanguage);
    t.Op("SetLanguage", &Localization::SetLanguage);
    t.Op("GetString", &Localization::GetString);
    t.Op("GetFormatString", &Localization::GetFormatString);
}
