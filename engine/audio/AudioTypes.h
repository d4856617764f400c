#pragma once
namespace engine {

/// AudioClip and AudioSource (the program and the audio tests call it once).
void RegisterAudioTypes();

} // namespace engine
