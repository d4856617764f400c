#pragma once
// The components a frame draws with, each kind in a list of its own: world renderers,
// cameras and overlays join their list when they are enabled on an active object and leave it
// when disabled, deactivated or destroyed (or deleted without that, as when an engine shuts
// down), so that drawing a frame need not walk and cast every object. The lists are shared by
// every engine of the process; the render system keeps those in its own loaded scenes.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class OverlayRenderer;
class Renderer;

namespace renderlists {

std::vector<Renderer*>& Renderers();
std::vector<Camera*>& Cameras();
std::vector<OverlayRenderer*>& Overlays();

template <class T> void Add(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

template <class T> void Remove(std::vector<T*>& list, T* c) {
    std::erase(list, c);
}

} // namespace renderlists

} // namespace engine
