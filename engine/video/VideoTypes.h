#pragma once
namespace engine {

/// VideoClip and VideoPlayer (the program and the video tests call it once).
void RegisterVideoTypes();

} // namespace engine
