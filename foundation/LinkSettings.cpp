#include "foundation/LinkSettings.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/ResourceCache.h"

namespace {

std::map<std::string, std::string, std::less<>>& Overrides() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}

// marketHost -> STONEDELVER_MARKET_HOST
std::string EnvName(std::string_view field) {
    std::string out = "STONEDELVER_";
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

void Assign(LinkSettings& s, const engine::FieldInfo& f, const std::string& value) {
    engine::ReadContext c;
    f.Set(&s, engine::Value(value), c);
}

} // namespace

void LinkSettings::Reflect(engine::TypeBuilder<LinkSettings>& t) {
    t.Field("marketHost", &LinkSettings::marketHost);
    t.Field("qqGroupUrl", &LinkSettings::qqGroupUrl);
    t.Field("pavoDeveloperUrl", &LinkSettings::pavoDeveloperUrl);
    t.Field("tapTapDeveloperUrl", &LinkSettings::tapTapDeveloperUrl);
    t.Field("privacyUrl", &LinkSettings::privacyUrl);
    t.Field("userAgreementUrl", &LinkSettings::userAgreementUrl);
    t.Field("privacyUrlGoogle", &LinkSettings::privacyUrlGoogle);
}

LinkSettings LinkSettings::Get() {
    const engine::TypeInfo& info = engine::TypeOf<LinkSettings>();
    LinkSettings s;
    if (engine::Engine::HasCurrent())
        if (auto file = engine::Engine::Current().resources().Load<LinkSettings>(kResourcePath)) s = *file;
    for (const engine::FieldInfo& f : info.fields) {
        if (const char* env = std::getenv(EnvName(f.name).c_str()); env && *env) Assign(s, f, env);
        if (auto it = Overrides().find(f.name); it != Overrides().end()) Assign(s, f, it->second);
    }
    return s;
}

bool LinkSettings::SetOverride(std::string_view field, std::string value) {
    if (!engine::TypeOf<LinkSettings>().FindField(field)) return false;
    Overrides()[std::string(field)] = std::move(value);
    return true;
}

void LinkSettings::ClearOverrides() {
    Overrides().clear();
}
