#pragma once
// Writes PNG screenshots named after the build's channel and the screen size, on the S key
// or through its operations: "<prefix><channel><W>X<H>_<i>.png", i counting from 0 for the
// run. Bare file names go to the "screenshots" folder of the data directory (the working
// directory when the run has none). Survives scene changes.
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "shell/EChannelType.h"

class ScreenShot : public engine::Behaviour {
public:
    std::string prefix;
    EChannelType channelType = EChannelType::None;

private:
    int i = 0; // running number, shared by both ways of taking one

public:
    /// The screenshot "<prefix><channel><W>X<H>_<i>.png"; the number advances.
    void ScreenShotEvent();
    /// The screenshot "<fileName>.png"; the number advances.
    void ScreenShotEvent(const std::string& fileName);
    /// Where a file named `fileName` goes (an absolute name stays as it is).
    static std::filesystem::path ScreenShotPath(const std::string& fileName);

    void Awake() override;
    /// The S key pressed in this frame takes a screenshot.
    void Update() override;

    static void Reflect(engine::TypeBuilder<ScreenShot>& t);

private:
    void Save(const std::string& fileName);
};
