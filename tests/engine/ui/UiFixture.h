/*
 * Builds the small UI world that the tests act on and offers ways to drive and inspect it. SetUp
 * creates the scene, the systems and the root canvas in that order, and elements made without a
 * parent hang from that canvas. The mouse helpers write to the engine's input state and then step
 * one frame, so their effects can be checked as soon as they return. Code that changes elements
 * directly has to step the engine itself where a test depends on a frame having run.
 */
#pragma once
// A headless engine with a renderer, an event system and one 800 × 600 canvas (scale 1), and
// helpers to place elements, move the mouse and read the frame.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

class UiFixture : public ::testing::Test {
public:
    // A derived fixture that overrides this must call it before using the helpers, as render,
    // events and canvas are null until then.
    void SetUp() override {
        engine::RegisterUiTypes();
        e.scenes().CreateScene("t");
        render = &engine::RenderSystem::Install(e);
        e.AddSystem(std::make_unique<engine::EventSystem>(e));
        // The engine took ownership of the system in the line above, so the pointer is fetched
        // back from it.
        events = e.GetSystem<engine::EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::Canvas* MakeCanvas(const char* name, int order) {
        auto* go = engine::GameObject::CreateUI(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        return c;
    }
    /// An element placed by its anchors, pivot, anchored position and size.
    engine::GameObject* Element(const char* name, engine::Transform* parent, engine::Vector2 anchorMin,
                                engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                                engine::Vector2 size) {
        // A null parent means the root canvas.
        auto* go = engine::GameObject::CreateUI(name, parent ? parent : canvas->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    /// A centred element of `size` at `pos` from the canvas centre.
    engine::GameObject* Centred(const char* name, engine::Vector2 pos, engine::Vector2 size,
                                engine::Transform* parent = nullptr) {
        // With the anchors and the pivot at the middle, pos is the distance between the two
        // centres. When a parent is given, it counts from that parent's centre and not the
        // canvas's.
        return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    }
    engine::Image* Box(const char* name, engine::Vector2 pos, engine::Vector2 size,
                       engine::Color c = {1, 0, 0, 1}, engine::Transform* parent = nullptr) {
        auto* img = Centred(name, pos, size, parent)->AddComponent<engine::Image>();
        img->color = c;
        return img;
    }

    void MoveMouse(engine::Vector2 p) {
        e.input().mousePosition = p;
        e.StepFrames(1);
    }
    // The button stays down after this returns, so a test can move the mouse in between to drag.
    void Press(engine::Vector2 p) {
        e.input().mousePosition = p;
        e.input().SetMouseButton(0, true);
        e.StepFrames(1);
    }
    void Release(engine::Vector2 p) {
        e.input().mousePosition = p;
        e.input().SetMouseButton(0, false);
        e.StepFrames(1);
    }
    // Takes two frames, so the press and the release are seen in separate ones.
    void Tap(engine::Vector2 p) {
        Press(p);
        Release(p);
    }

    std::shared_ptr<engine::Texture2D> Frame() { return render->CaptureFrame(); }
    /// Pixels inside a screen rectangle whose red, green or blue passes `min`.
    static int Inked(const engine::Texture2D& f, engine::Rect r, float min = 0.4f) {
        int n = 0;
        // The upper bounds are exclusive and fractions are cut off: x 10.5 with width 5 covers
        // columns 10 to 14. The rectangle is not clipped to the frame.
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                engine::Color c = f.GetPixel(x, y);
                if (c.r > min || c.g > min || c.b > min) ++n;
            }
        return n;
    }
    // Alpha is not compared. The default tolerance is about 7 steps of an 8-bit channel.
    static void ExpectColor(engine::Color got, engine::Color want, float tol = 0.03f,
                            const std::string& what = "") {
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }

    engine::Engine e{{.screenWidth = 800, .screenHeight = 600}};
    // None of these three pointers owns its object.
    engine::RenderSystem* render = nullptr;
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};
