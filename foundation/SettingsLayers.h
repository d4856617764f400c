#pragma once
// The layers a settings asset is read through: its file under resources/ (T::kResourcePath),
// then the environment (STONEDELVER_ + the field name in upper snake case, e.g.
// STONEDELVER_MARKET_HOST), then overrides the program sets (its command line, tests). A field
// missing from the file keeps T's default. Header-only so that each asset's own file stays short;
// included by the settings classes' .cpp files only.
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"

/// marketHost -> STONEDELVER_MARKET_HOST
std::string SettingsEnvName(std::string_view field);

template <class T> class SettingsLayers {
public:
    /// Which fields the environment and overrides may set (all when null).
    using Filter = bool (*)(const engine::FieldInfo&);

    static T Read(Filter layered = nullptr) {
        T s;
        // A missing or refused file is reported by the resource cache (once, naming the file).
        if (engine::Engine::HasCurrent())
            if (auto file = engine::Engine::Current().resources().template Load<T>(T::kResourcePath))
                s = *file;
        for (const engine::FieldInfo& f : engine::TypeOf<T>().fields) {
            if (layered && !layered(f)) continue;
            const std::string env = SettingsEnvName(f.name);
            // Only a value that fits no field is repeated here; text fields (addresses, keys) take any.
            if (const char* v = std::getenv(env.c_str()); v && *v && !Assign(s, f, v))
                engine::Log::EngineF(engine::LogLevel::Warning, "settings",
                                     "{}=\"{}\" is not a value of {}; ignored", env, v, f.name);
            if (auto it = Overrides().find(f.name); it != Overrides().end()) Assign(s, f, it->second);
        }
        return s;
    }

    /// Overrides one field by name for the rest of the run; false for an unknown or filtered-out
    /// field or a value that does not fit it.
    static bool SetOverride(std::string_view field, std::string value, Filter layered = nullptr) {
        const engine::FieldInfo* f = engine::TypeOf<T>().FindField(field);
        T probe;
        if (!f || (layered && !layered(*f)) || !Assign(probe, *f, value)) return false;
        Overrides()[std::string(field)] = std::move(value);
        return true;
    }

    static void ClearOverrides() { Overrides().clear(); }

    /// A text field takes the text as it is ("1.0.3"); other fields take it as JSON ("true",
    /// "3") or, for enumerations, as a name ("TapTap"). `s` is unchanged when it fits neither.
    static bool Assign(T& s, const engine::FieldInfo& f, const std::string& text) {
        T trial = s;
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

private:
    static std::map<std::string, std::string, std::less<>>& Overrides() {
        static std::map<std::string, std::string, std::less<>> m;
        return m;
    }
};
