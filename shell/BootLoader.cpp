/*
 * Turns the boot setting into one active object. Awake looks the name up in a small table, falls
 * back to the logo when that gives no object, and switches the others off before the chosen one
 * on. curBoot keeps the name of what was activated.
 */
#include "shell/BootLoader.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "shell/BuildSettings.h"

void BootLoader::Awake() {
    const std::string wanted = BuildSettings::Get().boot;
    const struct {
        const char* name;
        engine::GameObject* object;
    } choices[] = {{"logo", logo.Get()}, {"movie", movie.Get()}, {"pavo", pavo.Get()}};

    engine::GameObject* chosen = nullptr;
    curBoot.clear();
    const auto* match =
        std::find_if(std::begin(choices), std::end(choices), [&](auto& c) { return wanted == c.name; });
    if (match == std::end(choices))
        engine::Log::EngineF(engine::LogLevel::Warning, "boot",
                             "unknown boot \"{}\" (logo, movie or pavo); showing the logo", wanted);
    else if (!match->object)
        engine::Log::EngineF(engine::LogLevel::Warning, "boot",
                             "boot \"{}\" has no object in this scene; showing the logo", wanted);
    else {
        chosen = match->object;
        curBoot = match->name;
    }
    // Reached for an unknown name and for an unset object alike. If the logo is unset too, curBoot
    // stays empty and the loop below switches off whatever is set.
    if (!chosen) {
        chosen = logo.Get();
        if (chosen)
            curBoot = "logo";
        else
            engine::Log::Engine(engine::LogLevel::Error, "boot",
                                "no logo object either: nothing leads into the game");
    }
    // Compared by object and not by name, so an object set in two fields is not switched off when
    // chosen.
    for (const auto& c : choices)
        if (c.object && c.object != chosen) c.object->SetActive(false);
    if (chosen) chosen->SetActive(true);
}

void BootLoader::Reflect(engine::TypeBuilder<BootLoader>& t) {
    Behaviour::Reflect(t);
    t.Field("logo", &BootLoader::logo);
    t.Field("movie", &BootLoader::movie);
    t.Field("pavo", &BootLoader::pavo);
    t.State("curBoot", &BootLoader::curBoot);
}
