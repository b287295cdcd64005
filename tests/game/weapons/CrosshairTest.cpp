/*
 * Moves the aiming mark with simulated fingers and checks where it ends up. The fixture sets a
 * scale of 2 pixels per canvas unit and adds a button in the lower left corner, so touches can
 * start on or off a control. Pointer events are queued on the input system and followed by a step
 * before the mark is read. The last tests call the clamp directly with unusual sizes and pivots,
 * and check which controller is the instance.
 */
#include "WeaponFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace
{

using engine::Vector2;
using weapons_test::WeaponFixture;

/// The default 540×960 screen at 2 pixels per canvas unit: a 270×480 canvas whose local space
/// runs from (−135, −240) to (135, 240); the 40×40 mark can sit from ±115 across, ±220 up.
class WeaponCrosshair : public WeaponFixture
{
protected:
    WeaponCrosshair()
    {
        canvas->SetConstantScaleFactor(2.0f);
        engine::SceneObject& pad = Scene().CreateObject("button", &canvas->GetTransform());
        // 50×50 units from the corner cover 100×100 pixels at this scale, so kOverButton falls
        // inside.
        pad.AddComponent<engine::RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 0});
        pad.AddComponent<engine::Image>();
        pad.AddComponent<engine::Button>();
        m_Harness.Step();
    }
    engine::InputSystem& Input() { return engine::InputSystem::Of(m_Harness.GetWorld()); }
    Vector2 Mark() const { return crosshair->GetAnchoredPosition(); }

    static constexpr Vector2 kOverButton{20, 20}; ///< pixels: inside the 100×100-pixel button
};

TEST_F(WeaponCrosshair, ADragMovesTheMarkByTheFingersDisplacementInCanvasUnits)
{
    Input().PointerDown(1, {300, 400});
    m_Harness.Step();
    EXPECT_EQ(Mark(), (Vector2{0, 0})) << "it does not jump to the finger";
    Input().PointerMove(1, {400, 380});
    m_Harness.Step();
    // The finger moved (100, −20) pixels, which is (50, −10) units.
    EXPECT_EQ(Mark(), (Vector2{50, -10}));
    Input().PointerUp(1, {400, 380});
    m_Harness.Step();

    // A new drag continues from where the mark was left.
    Input().PointerDown(2, {100, 800});
    m_Harness.Step();
    Input().PointerMove(2, {110, 800});
    m_Harness.Step();
    // 10 pixels add 5 units to the 50 left by the first drag.
    EXPECT_EQ(Mark(), (Vector2{55, -10}));
}

TEST_F(WeaponCrosshair, PastTheEdgeTheMarkIsPinnedAndComesBackAtOnce)
{
    Input().PointerDown(1, {270, 480});
    m_Harness.Step();
    Input().PointerMove(1, {2270, -520});
    m_Harness.Step();
    // The finger's (2000, −1000) pixels ask for (1000, −500) units, far past the ±115 and ±220
    // limits.
    EXPECT_EQ(Mark(), (Vector2{115, -220})) << "its edges on the parent's edges";
    Input().PointerMove(1, {370, 480});
    m_Harness.Step();
    // 100 pixels from the starting touch give 50. The overshoot is not stored, so the finger need
    // not travel back over it first.
    EXPECT_EQ(Mark(), (Vector2{50, 0})) << "measured from where the finger went down";
}

TEST_F(WeaponCrosshair, ASecondFingerTakesOverFromTheMarksCurrentPosition)
{
    Input().PointerDown(1, {270, 480});
    m_Harness.Step();
    Input().PointerMove(1, {290, 480});
    m_Harness.Step();
    ASSERT_EQ(Mark(), (Vector2{10, 0}));
    Input().PointerDown(2, {150, 150});
    m_Harness.Step();
    Input().PointerMove(1, {500, 480}); // the first finger is no longer followed
    Input().PointerMove(2, {150, 190});
    m_Harness.Step();
    // The second finger rose 40 pixels, so 20 units are added to the (10, 0) it took over. The
    // first finger's jump to 500 adds nothing.
    EXPECT_EQ(Mark(), (Vector2{10, 20}));

    Input().PointerUp(1, {500, 480}); // any finger lifted outside the controls ends the drag
    m_Harness.Step();
    Input().PointerMove(2, {150, 300});
    m_Harness.Step();
    EXPECT_EQ(Mark(), (Vector2{10, 20}));
}

TEST_F(WeaponCrosshair, TouchesOnControlsNeitherStartNorEndADrag)
{
    Input().PointerDown(1, kOverButton);
    m_Harness.Step();
    Input().PointerMove(1, {200, 200});
    m_Harness.Step();
    EXPECT_EQ(Mark(), (Vector2{0, 0})) << "a drag from a button does not aim";

    Input().PointerDown(2, {300, 300});
    m_Harness.Step();
    // This finger went down on the button, so lifting it must leave finger 2's drag running; the
    // 40 pixels that follow still count as 20 units.
    Input().PointerUp(1, {200, 200});
    Input().PointerMove(2, {340, 300});
    m_Harness.Step();
    EXPECT_EQ(Mark(), (Vector2{20, 0})) << "lifting the button's finger did not end the drag";
}

TEST_F(WeaponCrosshair, AMarkWiderThanItsParentEndsAtTheLowerBound)
{
    crosshair->SetSizeDelta({400, 40});
    // min x = −135 + 200 = 65, max x = 135 − 200 = −65: the lower bound is tested first.
    EXPECT_EQ(controller->ClampToScreen({0, 0}), (Vector2{65, 0}));
    // 100 is not below 65, so the lower test passes it on, and the upper test then brings it down
    // to −65.
    EXPECT_EQ(controller->ClampToScreen({100, 0}), (Vector2{-65, 0}));
}

TEST_F(WeaponCrosshair, TheBoundsFollowTheParentRectangleAndThePivot)
{
    areaRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {20, 0}, {100, 200}); // x −30 … 70, y −100 … 100
    // With the pivot at its top left corner the mark reaches 40 right and 40 down from its
    // position, so room is needed on those two sides and none on the others.
    crosshair->SetPivot({0, 1});
    // min x = −30 + 0, max x = 70 − 40; min y = −100 + 40, max y = 100 − 0.
    EXPECT_EQ(controller->ClampToScreen({-500, -500}), (Vector2{-30, -60}));
    EXPECT_EQ(controller->ClampToScreen({500, 500}), (Vector2{30, 100}));
}

TEST_F(WeaponCrosshair, TheLastControllerCreatedIsTheInstance)
{
    EXPECT_EQ(CrosshairController::Instance(m_Harness.GetWorld()), controller);
    // Created on a separate object and given no mark, so it becomes the instance while its
    // Crosshair stays null.
    auto& later = Scene().CreateObject("other").AddComponent<CrosshairController>();
    EXPECT_EQ(CrosshairController::Instance(m_Harness.GetWorld()), &later);
    EXPECT_EQ(later.Crosshair(), nullptr);
}

} // namespace
