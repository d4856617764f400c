#pragma once
// The texts of the language in force (Chinese or English), read from one language file per
// language: a line "key = value" is an entry (key before the first "=", both ends trimmed,
// "\n" in a value becomes a line break); lines without "=" are ignored. The start-up language
// is the stored choice ("systemLanguage") or, without one, the device language.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "foundation/Singleton.h"

namespace engine {
class TextAsset;
}

class Localization : public engine::Singleton<Localization> {
public:
    engine::SystemLanguage curLanguage = engine::SystemLanguage::Unknown;
    /// The language files; a file belongs to the language whose file name is its asset name.
    std::vector<std::shared_ptr<engine::TextAsset>> languages;

    /// Chooses the start-up language and loads it (see the top of this file).
    void InitSystemLanguage();
    /// Stores the choice under "systemLanguage"; the table is not touched.
    void UpdateSystemLanguage(engine::SystemLanguage sl);
    /// Makes `language` the one in force and loads its file; nothing when it already is.
    /// Without a file for it the language changes and the previous table stays.
    void SetLanguage(engine::SystemLanguage language);
    /// The text of `key`; empty text when the table lacks it.
    std::string GetString(const std::string& key) const;
    /// The text of `key`; `fallback` (the game's own Chinese text) when the table lacks it.
    std::string GetStringOr(const std::string& key, const std::string& fallback) const;
    /// The text of `key` (the key itself when absent) with "{0}", "{1}" … replaced by the
    /// arguments; "{{" and "}}" stand for single braces.
    std::string GetFormatString(const std::string& key, const std::vector<std::string>& p) const;
    /// "Chinese" / "English"; empty text for other languages.
    static std::string GetLanguageFileName(engine::SystemLanguage sl);
    /// "简体中文" / "English"; empty text for other languages.
    static std::string GetLanguageShowName(engine::SystemLanguage sl);

    /// Runs InitSystemLanguage().
    void Awake() override;

    static void Reflect(engine::TypeBuilder<Localization>& t);

private:
    void LoadTable(const engine::TextAsset& file);

    std::map<std::string, std::string> curLanguageDic;
};
