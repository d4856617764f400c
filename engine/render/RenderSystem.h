#pragma once
// Draws every frame (in the engine's Render step): each enabled camera in depth order, its
// world renderers sorted by sorting layer, order and depth, then the interface overlays
// (canvases) on top. Drawing always goes to an off-screen picture of the screen's size, in
// software (upright and quarter-turned pictures by our own compositor from copies pre-scaled
// to their size on screen, other angles and fills of odd shapes by SDL's software
// renderer), so headless runs, screenshots and a window show the same pixels; a window
// presents that picture (see app/Window). No video subsystem is needed. While the
// full-screen movie plays, its frames take the scene's place in that picture (PresentImage:
// the render system installed last is the FullScreenPresenter).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/FullScreenPresenter.h"

struct SDL_Surface;

namespace engine {

class Camera;
class ResourceCache;
class Texture2D;

struct RenderTargetOptions {
    /// False: frames are drawn only when asked for (screenshots, CaptureFrame), which keeps
    /// headless runs fast.
    bool drawEveryFrame = true;
    /// Sorting layers from back to front; unknown names draw as "Default".
    std::vector<std::string> sortingLayers{"Background", "Default", "Foreground"};
};

class RenderSystem : public EngineSystem, public FullScreenPresenter {
public:
    explicit RenderSystem(Engine& engine, RenderTargetOptions options = {});
    ~RenderSystem() override;

    /// Creates the system, adds it to `engine`, registers the loaders of Sprite, Texture2D
    /// and Font with its resource cache and becomes the full-screen presenter (until another
    /// one is installed or it is destroyed).
    static RenderSystem& Install(Engine& engine, RenderTargetOptions options = {});
    static void RegisterLoaders(ResourceCache& resources);

    void Render() override;

    /// Draws the scene as it stands into the frame picture.
    void DrawFrame();
    /// PNG of what the screen shows (the last frame drawn, or a fresh one when frames are
    /// drawn on demand). False (logged) when the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& png);
    /// A copy of the frame picture (drawn first when frames are drawn on demand).
    std::shared_ptr<Texture2D> CaptureFrame();
    /// Shows a picture in the scene's place: the frame picture is cleared to `background`
    /// and `rgba` (`width` × `height`, rows top to bottom) is drawn over it scaled to `dest`
    /// (screen pixels, origin bottom-left). It is what a window presents and screenshots
    /// save until the engine renders again.
    void PresentImage(const uint8_t* rgba, int width, int height, Color background, Rect dest) override;
    int screenWidth() const override;
    int screenHeight() const override;
    /// Renders one camera alone into a new picture.
    std::shared_ptr<Texture2D> RenderCamera(const Camera& camera, int width, int height);

    /// The frame picture (ARGB8888, screen size) for a window to present; nullptr before the first frame.
    SDL_Surface* frameSurface() const;
    /// Index of a sorting layer, back to front ("Default" for unknown names).
    int SortingLayerIndex(const std::string& name) const;
    uint64_t framesDrawn() const { return m_framesDrawn; }
    /// Counts the changes of the frame picture's pixels: a frame drawn exactly as the one
    /// before it leaves them (and this count) as they were, so a window need not copy them.
    uint64_t frameChanges() const { return m_frameChanges; }
    /// The rows of the frame picture the last change wrote, [first, last) from the top; all
    /// of them unless a frame was drawn only where it changed.
    std::pair<int, int> changedRows() const { return m_changedRows; }
    /// Pictures prepared for drawing so far (again only after a picture or its size on screen changed).
    uint64_t textureUploads() const;

    /// The SDL side (opaque outside RenderSystem.cpp).
    struct Impl;

private:
    void EnsureTarget();
    /// Fills the frame's lists: cameras, renderers and overlays in drawing order.
    void Collect();
    void DrawScene();
    Engine& m_engine;
    RenderTargetOptions m_options;
    std::unique_ptr<Impl> m_impl;
    uint64_t m_framesDrawn = 0;
    uint64_t m_frameChanges = 0;
    std::pair<int, int> m_changedRows{0, 0};
    bool m_drawnThisFrame = false;
    bool m_showingImage = false; // the frame holds a presented picture, not the scene
    bool m_ownsSvgCache = false; // pointed the SVG disk cache at this engine's data directory
};

} // namespace engine
