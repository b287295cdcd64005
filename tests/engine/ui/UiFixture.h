/*
 * Sets up a world with one canvas and gives UI tests short ways to place elements, tap and compare
 * rects. The window size and the canvas are ready before a test body runs; from there tests add
 * elements, feed input and call h.Step() so that the input is acted on.
 */
#pragma once

#include "engine/input/InputSystem.h"
#include "engine/scene/Display.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest
{

/// A 540×960 display with a canvas authored at 1080×1920 (scale factor 0.5).
class UiFixture : public ::testing::Test
{
protected:
    // Sets no reference size or mode, so tests rely on the canvas's defaults for the 0.5 factor.
    UiFixture()
    {
        engine::Display::Of(world()).SetSize(540, 960);
        canvasObject = &h.GetScene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    engine::World& world() { return h.GetWorld(); }
    engine::InputSystem& input() { return engine::InputSystem::Of(world()); }
    engine::UiSystem& ui() { return engine::UiSystem::Of(world()); }

    /// A UI element under `parent` (the canvas when null) placed with the given fields.
    engine::RectTransform& Add(const std::string& name, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                               engine::Vector2 pos, engine::Vector2 size,
                               engine::Vector2 pivot = {0.5f, 0.5f}, engine::SceneObject* parent = nullptr)
    {
        // Without a parent the element hangs directly under the canvas, which gives it a layout.
        engine::SceneObject& o =
            h.GetScene().CreateObject(name, &(parent ? *parent : *canvasObject).GetTransform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.Place(anchorMin, anchorMax, pos, size, pivot);
        return rect;
    }

    /// Taps at `pixels`: down, one frame, up, one frame.
    void Tap(engine::Vector2 pixels, std::int32_t id = 0)
    {
        // Press and release go into separate frames, so widgets get a frame in the held state
        // before the finger lifts.
        input().PointerDown(id, pixels);
        h.Step();
        input().PointerUp(id, pixels);
        h.Step();
    }

    // The harness holds the world; the two pointers below merely refer to objects in its scene.
    engine::testing::Harness h;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Compares within a thousandth, since scaled rects are rarely exact. The four checks don't stop at
// a failure, so one run shows which sides are off.
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

} // namespace uitest
