#include "shell/BuildSettings.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"

namespace {

std::map<std::string, std::string, std::less<>>& Overrides() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}

// showVersion -> STONEDELVER_SHOW_VERSION
std::string EnvName(std::string_view field) {
    std::string out = "STONEDELVER_";
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// A text field takes the text as it is ("1.0.3"); other fields take it as JSON ("true", "3")
// or, for enumerations, as a name ("TapTap").
bool Assign(BuildSettings& s, const engine::FieldInfo& f, const std::string& text) {
    BuildSettings trial = s;
    engine::ReadContext asText;
    if (f.Set(&trial, engine::Value(text), asText) && !asText.HasErrors()) {
        s = trial;
        return true;
    }
    trial = s;
    auto json = engine::ParseJson(text);
    engine::ReadContext asJson;
    if (json && f.Set(&trial, *json, asJson) && !asJson.HasErrors()) {
        s = trial;
        return true;
    }
    return false;
}

} // namespace

void BuildSettings::Reflect(engine::TypeBuilder<BuildSettings>& t) {
    t.Field("isDebug", &BuildSettings::isDebug);
    t.Field("showVersion", &BuildSettings::showVersion);
    t.Field("identifier", &BuildSettings::identifier);
    t.Field("curVersion", &BuildSettings::curVersion);
    t.Field("gameType", &BuildSettings::gameType);
    t.Field("channelType", &BuildSettings::channelType);
    t.Field("boot", &BuildSettings::boot);
    t.Field("ageTipUrl", &BuildSettings::ageTipUrl);
}

BuildSettings BuildSettings::Get() {
    const engine::TypeInfo& info = engine::TypeOf<BuildSettings>();
    BuildSettings s;
    // A missing or refused file is reported by the resource cache (once, naming the file).
    if (engine::Engine::HasCurrent())
        if (auto file = engine::Engine::Current().resources().Load<BuildSettings>(kResourcePath)) s = *file;
    for (const engine::FieldInfo& f : info.fields) {
        const std::string env = EnvName(f.name);
        if (const char* v = std::getenv(env.c_str()); v && *v && !Assign(s, f, v))
            engine::Log::EngineF(engine::LogLevel::Warning, "build",
                                 "{}=\"{}\" is not a value of {}; ignored", env, v, f.name);
        if (auto it = Overrides().find(f.name); it != Overrides().end()) Assign(s, f, it->second);
    }
    return s;
}

bool BuildSettings::SetOverride(std::string_view field, std::string value) {
    const engine::FieldInfo* f = engine::TypeOf<BuildSettings>().FindField(field);
    BuildSettings probe;
    if (!f || !Assign(probe, *f, value)) return false;
    Overrides()[std::string(field)] = std::move(value);
    return true;
}

void BuildSettings::ClearOverrides() {
    Overrides().clear();
}
