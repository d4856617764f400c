#pragma once
namespace engine {

/// VideoClip, VideoPlayer and VideoImage (the program and the video tests call it once).
void RegisterVideoTypes();

} // namespace engine
