/*
 * Builds a file name, resolves it to a folder and asks the render system to write the screen
 * there. Both ScreenShotEvent overloads go through Save and advance the shared number i, whether
 * or not a picture was written.
 */
#include "ui/ScreenShot.h"

#include <fmt/core.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"

std::filesystem::path ScreenShot::ScreenShotPath(const std::string& fileName) {
    const std::filesystem::path& data = engine::Application::persistentDataPath();
    // Joining with an absolute fileName replaces the folder, as std::filesystem defines for the /
    // operator.
    const std::filesystem::path folder = data.empty() ? std::filesystem::path(".") : data / "screenshots";
    return folder / fileName;
}

void ScreenShot::ScreenShotEvent() {
    // With prefix "p_", channel text "None", a 1334 by 750 screen and i = 0 the name is
    // "p_None1334X750_0.png".
    Save(fmt::format("{}{}{}X{}_{}.png", prefix, engine::EnumName(channelType), engine::Screen::width(),
                     engine::Screen::height(), i));
    ++i;
}

void ScreenShot::ScreenShotEvent(const std::string& fileName) {
    Save(fileName + ".png");
    ++i;
}

void ScreenShot::Save(const std::string& fileName) {
    const std::filesystem::path file = ScreenShotPath(fileName);
    auto* render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
    // A run without a render system logs the path and stops before any folder is created.
    if (!render) {
        engine::Log::Error("screenshot " + file.string() + ": nothing renders the screen");
        return;
    }
    // The error code overload reports a failure without throwing; a folder that already exists is
    // no error.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (render->SaveScreenshot(file)) engine::Log::Info("screenshot " + file.string());
}

void ScreenShot::Awake() {
    // Keeping the object across scene loads also keeps i counting on.
    engine::DontDestroyOnLoad(gameObject());
}

void ScreenShot::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) ScreenShotEvent();
}

void ScreenShot::Reflect(engine::TypeBuilder<ScreenShot>& t) {
    Behaviour::Reflect(t);
    t.Field("prefix", &ScreenShot::prefix);
    t.Field("channelType", &ScreenShot::channelType);
    t.State("i", &ScreenShot::i);
    t.Op("ScreenShotEvent", static_cast<void (ScreenShot::*)()>(&ScreenShot::ScreenShotEvent));
    // Overloads share the name; callers are matched by the number of arguments they give.
    t.Op("ScreenShotEvent",
         static_cast<void (ScreenShot::*)(const std::string&)>(&ScreenShot::ScreenShotEvent));
}
