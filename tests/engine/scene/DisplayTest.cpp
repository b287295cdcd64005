/*
 * Checks that Display is one shared object per world, starts in portrait, raises sizes below 1 to
 * 1, and changes its version only when the size changes.
 */
#include "engine/scene/Display.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace
{

TEST(SceneDisplay, OneServicePerWorldWithPortraitDefaultAndClampedSizes)
{
    engine::testing::Harness h;
    engine::Display& display = engine::Display::Of(h.GetWorld());
    EXPECT_EQ(&display, &engine::Display::Of(h.GetWorld()));
    EXPECT_EQ(display.GetWidth(), engine::Display::kDefaultWidth);
    EXPECT_LT(display.GetAspect(), 1.0f);

    const auto before = display.GetVersion();
    display.SetSize(0, -5); // a minimised window
    EXPECT_EQ(display.GetWidth(), 1);
    EXPECT_EQ(display.GetHeight(), 1);
    EXPECT_NE(display.GetVersion(), before);

    const auto sized = display.GetVersion();
    // The stored size is already the clamped 1 by 1, so this call changes nothing.
    display.SetSize(1, 1);
    EXPECT_EQ(display.GetVersion(), sized) << "an unchanged size is not a change";
}

} // namespace
