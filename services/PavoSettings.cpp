#include "services/PavoSettings.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/ResourceCache.h"

namespace {

std::map<std::string, std::string, std::less<>>& Overrides() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}

// checkUpdateUrl -> STONEDELVER_CHECK_UPDATE_URL
std::string EnvName(std::string_view field) {
    std::string out = "STONEDELVER_";
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsTextField(const engine::FieldInfo& f) {
    return f.type == &engine::DescOf<std::string>();
}

// Texts as they are; numbers (the tables are not overridable) as JSON.
bool Assign(PavoSettings& s, const engine::FieldInfo& f, const std::string& value) {
    engine::ReadContext c;
    if (IsTextField(f)) return f.Set(&s, engine::Value(value), c);
    auto parsed = engine::ParseJson(value);
    return parsed && f.Set(&s, *parsed, c);
}

bool Overridable(const engine::FieldInfo& f) {
    return f.type != &engine::DescOf<std::map<int, std::string>>();
}

} // namespace

void PavoSettings::Reflect(engine::TypeBuilder<PavoSettings>& t) {
    t.Field("checkUpdateUrl", &PavoSettings::checkUpdateUrl);
    t.Field("activityKeyUrl", &PavoSettings::activityKeyUrl);
    t.Field("updateSignKey", &PavoSettings::updateSignKey);
    t.Field("updateSignChars", &PavoSettings::updateSignChars);
    t.Field("giftSignPrefix", &PavoSettings::giftSignPrefix);
    t.Field("giftSignSeparator", &PavoSettings::giftSignSeparator);
    t.Field("giftSignSuffix", &PavoSettings::giftSignSuffix);
    t.Field("connectTimeoutMs", &PavoSettings::connectTimeoutMs);
    t.Field("checkUpdateTimeoutMs", &PavoSettings::checkUpdateTimeoutMs);
    t.Field("activityKeyTimeoutMs", &PavoSettings::activityKeyTimeoutMs);
    t.Field("pavoGameIds", &PavoSettings::pavoGameIds);
    t.Field("pavoGameUrls", &PavoSettings::pavoGameUrls);
    t.Field("pavoForumUrls", &PavoSettings::pavoForumUrls);
    t.Field("pavoGameSecrets", &PavoSettings::pavoGameSecrets);
}

PavoSettings PavoSettings::Get() {
    const engine::TypeInfo& info = engine::TypeOf<PavoSettings>();
    PavoSettings s;
    if (engine::Engine::HasCurrent())
        if (auto file = engine::Engine::Current().resources().Load<PavoSettings>(kResourcePath)) s = *file;
    for (const engine::FieldInfo& f : info.fields) {
        if (!Overridable(f)) continue;
        if (const char* env = std::getenv(EnvName(f.name).c_str()); env && *env) Assign(s, f, env);
        if (auto it = Overrides().find(f.name); it != Overrides().end()) Assign(s, f, it->second);
    }
    return s;
}

bool PavoSettings::SetOverride(std::string_view field, std::string value) {
    const engine::FieldInfo* f = engine::TypeOf<PavoSettings>().FindField(field);
    if (!f || !Overridable(*f)) return false;
    PavoSettings probe;
    if (!Assign(probe, *f, value)) return false;
    Overrides()[std::string(field)] = std::move(value);
    return true;
}

void PavoSettings::ClearOverrides() {
    Overrides().clear();
}
