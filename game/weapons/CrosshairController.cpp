/*
 * Moves the aiming mark from two sources, a followed finger or the aim axes, with the finger
 * taking precedence. The finger notices only record an id and the mark's starting position; Update
 * does the moving, reading the live finger each frame. Both paths end in ClampToScreen, so they
 * obey the same bounds. Awake publishes the controller, which is how the cannon finds the mark.
 */
#include "game/weapons/CrosshairController.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/StaticInstance.h"

#include <array>

CrosshairController* CrosshairController::Instance(const engine::World& world)
{
    return StaticInstance<CrosshairController>::Get(world);
}

void CrosshairController::Awake()
{
    StaticInstance<CrosshairController>::Set(GetWorld(), this);
}

void CrosshairController::OnEnable()
{
    engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
    input.FingerDown.Connect<&CrosshairController::OnFingerDown>(this);
    input.FingerUp.Connect<&CrosshairController::OnFingerUp>(this);
}

void CrosshairController::OnDisable()
{
    engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
    input.FingerDown.Disconnect<&CrosshairController::OnFingerDown>(this);
    input.FingerUp.Disconnect<&CrosshairController::OnFingerUp>(this);
}

void CrosshairController::OnFingerDown(const engine::Finger& finger)
{
    if (finger.startedOverUi)
    {
        return;
    }
    // A second finger going down takes over the drag, and the starting position is taken afresh so
    // that the mark does not jump.
    m_Finger = finger.id;
    if (const engine::RectTransform* crosshair = m_Crosshair.Get())
    {
        crosshairInitialPosition = crosshair->GetAnchoredPosition();
    }
}

void CrosshairController::OnFingerUp(const engine::Finger& finger)
{
    if (finger.startedOverUi)
    {
        return;
    }
    m_Finger.reset();
}

void CrosshairController::Update()
{
    engine::RectTransform* crosshair = m_Crosshair.Get();
    const engine::Canvas* canvas = m_HudCanvas.Get();
    if (!crosshair || !canvas)
    {
        return;
    }
    // While a finger is followed, the aim axes are not read.
    if (!m_Finger)
    {
        FollowAimAxes(*crosshair);
        return;
    }
    // The record handed to the notice is gone by now; the input keeps the live one by id.
    const engine::Finger* finger = engine::InputSystem::Of(GetWorld()).FindFinger(*m_Finger);
    if (!finger)
    {
        return;
    }
    // Pixels become canvas units: a 200 pixel drag at scale factor 2 moves the mark 100 units. The
    // offset is added to the starting position, not the current one, so it does not accumulate
    // from frame to frame, and dragging back from an edge retraces the same path.
    const engine::Vector2 offset = finger->GetScreenDelta() / canvas->GetScaleFactor();
    crosshair->SetAnchoredPosition(ClampToScreen(crosshairInitialPosition + offset));
}

void CrosshairController::FollowAimAxes(engine::RectTransform& crosshair)
{
    const engine::Vector2 aim = engine::InputSystem::Of(GetWorld()).GetAimAxes();
    if (aim.x == 0.0f && aim.y == 0.0f)
    {
        return;
    }
    // Game time, so that a paused match does not aim.
    const float step = m_AimSpeed * GetWorld().Time().DeltaTime();
    // At full deflection and the default speed of 900, a frame of 1/60 second moves the mark 15
    // units.
    crosshair.SetAnchoredPosition(ClampToScreen(crosshair.GetAnchoredPosition() + aim * step));
}

// Compares an anchored position with bounds in canvas-local space, so the mark's anchor must share
// the canvas's centred origin for the limits to fit.
engine::Vector2 CrosshairController::ClampToScreen(engine::Vector2 position) const
{
    const engine::RectTransform* crosshair = m_Crosshair.Get();
    const engine::Canvas* canvas = m_HudCanvas.Get();
    if (!crosshair || !canvas)
    {
        return position;
    }
    // The parent's corners in the canvas's local space; a mark placed straight on the canvas
    // is bounded by the whole canvas.
    engine::Vector2 bottomLeft = canvas->GetSize() * -0.5f;
    engine::Vector2 topRight = canvas->GetSize() * 0.5f;
    const engine::Transform* parent = crosshair->GetTransform().GetParent();
    if (const engine::RectTransform* parentRect =
            parent ? parent->GetSceneObject().GetComponent<engine::RectTransform>() : nullptr)
    {
        std::array<engine::Vector2, 4> corners;
        parentRect->GetWorldCorners(corners);
        // Corner 0 serves as the bottom left and corner 2 as the diagonally opposite top right.
        bottomLeft = canvas->ScreenToLocal(corners[0]);
        topRight = canvas->ScreenToLocal(corners[2]);
    }
    const engine::Vector2 size = crosshair->GetSize();
    const engine::Vector2 pivot = crosshair->GetPivot();
    // The pivot decides how much of the mark lies on each side of its position. A mark 100 wide
    // with pivot 0.5 in a parent spanning -540 to 540 may range from -490 to 490, so 600 becomes
    // 490.
    const float minX = bottomLeft.x + size.x * pivot.x;
    const float maxX = topRight.x - size.x * (1.0f - pivot.x);
    const float minY = bottomLeft.y + size.y * pivot.y;
    const float maxY = topRight.y - size.y * (1.0f - pivot.y);
    engine::Vector2 out = position;
    out.x = out.x < minX ? minX : (out.x > maxX ? maxX : out.x);
    out.y = out.y < minY ? minY : (out.y > maxY ? maxY : out.y);
    return out;
}
