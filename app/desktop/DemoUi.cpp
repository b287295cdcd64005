/*
 * Adds a playable layer to a scene that already holds the demo characters: a camera, a steered
 * player, audio, a HUD and a pause card. Small helpers create the elements, and three components
 * bring them to life: one moves the player and camera, one writes the countdown, one opens and
 * closes the card. The components hold plain pointers to widgets in the same scene, which the
 * builders fill in after adding them. BuildDemoUi runs the builders in order and makes the last
 * connections, since the pause component needs parts from three of them.
 */
#include "app/desktop/DemoUi.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/GameTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VirtualJoystick.h"

#include <cmath>
#include <cstdio>

namespace app
{

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace
{
// Both anchors are the same point of the parent, so the size is absolute and the position is an
// offset from that point. The timer, anchored at {0.5, 1} with -96, hangs below the middle of the
// top edge.
SceneObject& Element(engine::Scene& scene, const char* name, engine::Transform& parent, Vector2 anchor,
                     Vector2 position, Vector2 size)
{
    SceneObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

engine::Image& AddImage(SceneObject& o, const char* style, Color c)
{
    auto& image = o.AddComponent<engine::Image>();
    image.SetImage(style);
    image.SetColor(c);
    return image;
}

// The label is a child stretched over its parent: anchors from corner to corner and no extra size
// make its rectangle the parent's own.
engine::TextLabel& AddLabel(engine::Scene& scene, SceneObject& parent, const char* text, float size, Color c)
{
    SceneObject& o = scene.CreateObject("Label", &parent.GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    auto& label = o.AddComponent<engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(c);
    return label;
}

// Steers its object with the movement axes and keeps the main camera behind it.
class DemoPlayer : public engine::Component
{
public:
    void Update() override
    {
        // The stick's up axis becomes world z, so pushing up walks the character away from the
        // camera.
        const Vector2 axes = engine::InputSystem::Of(GetWorld()).GetMoveAxes();
        const Vector3 move{axes.x, 0, axes.y};
        if (auto* animator = GetComponent<engine::Animator>())
        {
            // Written even when the axes are at rest, so the speed falls back to zero and the walk
            // can end.
            animator->SetFloat(engine::StringHash("Speed"), move.Length());
        }
        // A squared length of 1e-4 is a tilt of 0.01. Below it there is no usable direction to
        // face, so the character keeps its last one.
        if (move.LengthSquared() > 1e-4f)
        {
            auto& t = GetTransform();
            // Speed follows the tilt: a full push moves 5 units a second, a half push 2.5,
            // whatever the frame rate.
            t.SetPosition(t.GetPosition() + move * (5.0f * Time().DeltaTime()));
            t.SetRotation(engine::Quaternion::LookRotation(move));
        }
    }
    // The camera is placed in the late pass so that it uses the position Update has just set. Both
    // offsets share the same 1.5 in x, so the viewing angle never changes and the character stands
    // left of centre.
    void LateUpdate() override
    {
        if (engine::Camera* cam = engine::Camera::Main(GetWorld()))
        {
            const Vector3 p = GetTransform().GetPosition();
            cam->GetTransform().SetPosition(p + Vector3{1.5f, 13.0f, -7.0f});
            cam->GetTransform().LookAt(p + Vector3{1.5f, 0, 3.5f});
        }
    }
};

// The countdown label, ticking down on game time.
class DemoClock : public engine::Component
{
public:
    // Borrowed, and used in Update without a null check, so it must be set before the first frame.
    engine::TextLabel* label = nullptr;
    void Update() override
    {
        // Counts whole seconds down from 83: 01:23 at time 0, 00:23 at 60, and 00:00 from 83 on,
        // where the floor stops it going negative.
        const int left = std::max(0, 83 - static_cast<int>(Time().Time()));
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        label->SetText(text);
    }
};

// Opens and closes the pause card, with a click sound.
class DemoPause : public engine::Component
{
public:
    // All four are borrowed from objects in the same scene. OnEnable uses open and resume
    // unchecked, so both must be filled in before the component is enabled.
    engine::Button* open = nullptr;
    engine::Button* resume = nullptr;
    engine::UiScreen* card = nullptr;
    engine::AudioSource* sound = nullptr;
    void OnEnable() override
    {
        open->Clicked.Connect<&DemoPause::Open>(this);
        resume->Clicked.Connect<&DemoPause::Close>(this);
    }
    void OnDisable() override
    {
        // Mirrors OnEnable, so a disabled component gets no clicks and enabling it again does not
        // connect twice.
        open->Clicked.Disconnect<&DemoPause::Open>(this);
        resume->Clicked.Disconnect<&DemoPause::Close>(this);
    }
    void Update() override
    {
        if (engine::InputSystem::Of(GetWorld()).WasKeyPressed(engine::Key::Escape))
        {
            // The card's own state decides the direction, so Escape and the two buttons can be
            // mixed freely. Going through the same handlers gives the key the click sound too.
            card->IsShown() ? Close() : Open();
        }
    }
    void Open()
    {
        sound->PlayOneShot("ButtonSound");
        card->Show();
    }
    void Close()
    {
        sound->PlayOneShot("ButtonSound");
        card->Hide();
    }
};
} // namespace

namespace
{
// The camera, the player's character and the audio (music playing); returns the effects source.
engine::AudioSource& BuildDemoStage(engine::Scene& scene)
{
    SceneObject& cam = scene.CreateObject("MainCamera");
    // The tag marks this as the main camera, the one DemoPlayer moves every frame.
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>().SetFieldOfView(50.0f);
    // Relies on BuildDemoScene having filled this scene before. With no character in it, no player
    // is added and the camera stays where it was created.
    for (const auto& o : scene.GetObjects())
    {
        if (o->GetName() == "Character")
        {
            o->AddComponent<DemoPlayer>();
            break; // the first character is the player's
        }
    }
    SceneObject& audio = scene.CreateObject("Audio");
    auto& music = audio.AddComponent<engine::AudioSource>();
    music.SetClip("MenuMusic");
    music.SetLoop(true);
    music.SetVolume(0.4f);
    music.Play();
    // A second source on the same object, so effects do not take on the music's loop and 0.4
    // volume.
    return audio.AddComponent<engine::AudioSource>();
}

// The battle HUD: timer, progress bar, level, pause button and stick; returns the pause button.
engine::Button& BuildDemoHud(engine::Scene& scene, SceneObject& root)
{
    // The HUD and the pause card are both laid out on a portrait area of 1080 by 1920 units.
    auto& hudObj = Element(scene, "Hud", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    hudObj.AddComponent<engine::UiScreen>();
    engine::Transform& hud = hudObj.GetTransform();

    SceneObject& pill = Element(scene, "Timer", hud, {0.5f, 1.0f}, {0, -96}, {290, 104});
    AddImage(pill, "Pill", {1, 1, 1, 1});
    auto& clock = pill.AddComponent<DemoClock>();
    // The starting text matches what the clock writes at time 0, so the first update causes no
    // jump.
    clock.label = &AddLabel(scene, pill, "01:23", 64, {0.18f, 0.22f, 0.35f, 1});

    SceneObject& track = Element(scene, "ProgressTrack", hud, {0.5f, 1.0f}, {0, -215}, {920, 58});
    AddImage(track, "Bar", {0.98f, 0.42f, 0.36f, 1});
    SceneObject& fill = Element(scene, "ProgressFill", track.GetTransform(), {0.5f, 0.5f}, {0, 0}, {920, 58});
    auto& fillImage = AddImage(fill, "Bar", {0.3f, 0.6f, 1.0f, 1});
    fillImage.SetFillMethod(engine::ImageFillMethod::Horizontal);
    // The blue fill lies exactly over the red track; showing 53% of its 920 units leaves the
    // right-hand 47% red, in line with the fixed label text.
    fillImage.SetFillAmount(0.53f);
    AddLabel(scene, fill, "53%          47%", 38, {1, 1, 1, 1});

    SceneObject& level = Element(scene, "Level", hud, {0.5f, 1.0f}, {0, -300}, {600, 80});
    AddLabel(scene, level, "LEVEL 3", 60, {1, 1, 1, 1});

    SceneObject& pauseObj = Element(scene, "Pause", hud, {1.0f, 1.0f}, {-100, -100}, {110, 116});
    AddImage(pauseObj, "Button", {1.0f, 0.7f, 0.2f, 1});
    auto& pauseButton = pauseObj.AddComponent<engine::Button>();
    AddLabel(scene, pauseObj, "II", 52, {1, 1, 1, 1});

    SceneObject& stick = Element(scene, "Joystick", hud, {0.5f, 0.0f}, {0, 300}, {330, 330});
    // Only this backing circle takes touches. The ring and knob above it are not raycast targets,
    // so a press on them still reaches the object that carries the joystick.
    AddImage(stick, "Circle", {1, 1, 1, 0.18f}).SetRaycastTarget(true);
    auto& joystick = stick.AddComponent<engine::VirtualJoystick>();
    joystick.SetRadius(120);
    SceneObject& ring = Element(scene, "Base", stick.GetTransform(), {0.5f, 0.5f}, {0, 0}, {330, 330});
    AddImage(ring, "Ring", {1, 1, 1, 0.8f}).SetRaycastTarget(false);
    SceneObject& knob = Element(scene, "Knob", stick.GetTransform(), {0.5f, 0.5f}, {0, 0}, {140, 140});
    AddImage(knob, "Knob", {0.86f, 0.9f, 0.97f, 1}).SetRaycastTarget(false);
    joystick.SetKnob(knob.GetComponent<RectTransform>());

    return pauseButton;
}

// The pause card with a music switch, a volume slider and the resume button; hidden.
DemoPause& BuildDemoPauseCard(engine::Scene& scene, SceneObject& root)
{
    SceneObject& cardObj =
        Element(scene, "PauseCard", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto& card = cardObj.AddComponent<engine::UiScreen>();
    AddImage(cardObj, "", {0.05f, 0.08f, 0.2f, 0.45f});
    SceneObject& panel = Element(scene, "Panel", cardObj.GetTransform(), {0.5f, 0.5f}, {0, 40}, {820, 900});
    AddImage(panel, "Panel", {1, 1, 1, 1});
    SceneObject& title = Element(scene, "Title", panel.GetTransform(), {0.5f, 1.0f}, {0, -110}, {700, 110});
    AddLabel(scene, title, "PAUSED", 84, {0.2f, 0.45f, 1.0f, 1});

    SceneObject& musicRow =
        Element(scene, "MusicLabel", panel.GetTransform(), {0.5f, 1.0f}, {-140, -290}, {400, 80});
    AddLabel(scene, musicRow, "Music", 54, {0.25f, 0.28f, 0.4f, 1}).SetAlignment(engine::TextAlignment::Left);
    SceneObject& toggleObj =
        Element(scene, "MusicToggle", panel.GetTransform(), {0.5f, 1.0f}, {230, -290}, {170, 90});
    AddImage(toggleObj, "Pill", {0.8f, 0.84f, 0.9f, 1});
    // The toggle sits on the grey pill, and its checkmark is the whole green pill with the white
    // knob as a child, so both come and go together. Neither takes clicks, which leaves them to
    // the toggle.
    auto& toggle = toggleObj.AddComponent<engine::Toggle>();
    SceneObject& check = Element(scene, "On", toggleObj.GetTransform(), {0.5f, 0.5f}, {0, 0}, {170, 90});
    AddImage(check, "Pill", {0.35f, 0.85f, 0.4f, 1}).SetRaycastTarget(false);
    SceneObject& checkKnob = Element(scene, "Knob", check.GetTransform(), {1.0f, 0.5f}, {-45, 0}, {74, 74});
    AddImage(checkKnob, "Circle", {1, 1, 1, 1}).SetRaycastTarget(false);
    toggle.SetCheckmark(&check);

    SceneObject& volumeRow =
        Element(scene, "VolumeLabel", panel.GetTransform(), {0.5f, 1.0f}, {-140, -430}, {400, 80});
    AddLabel(scene, volumeRow, "Volume", 54, {0.25f, 0.28f, 0.4f, 1})
        .SetAlignment(engine::TextAlignment::Left);
    SceneObject& sliderObj =
        Element(scene, "Volume", panel.GetTransform(), {0.5f, 1.0f}, {0, -530}, {640, 44});
    AddImage(sliderObj, "Bar", {0.84f, 0.87f, 0.93f, 1});
    auto& slider = sliderObj.AddComponent<engine::Slider>();
    SceneObject& sliderFill = Element(scene, "Fill", sliderObj.GetTransform(), {0, 0}, {0, 0}, {0, 0});
    // Replaces the point anchor with the left edge at full height. The rectangle has no width of
    // its own; the slider supplies it.
    sliderFill.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
    AddImage(sliderFill, "Bar", {0.3f, 0.6f, 1.0f, 1}).SetRaycastTarget(false);
    SceneObject& handle = Element(scene, "Handle", sliderObj.GetTransform(), {0, 0.5f}, {0, 0}, {84, 84});
    AddImage(handle, "Knob", {0.3f, 0.6f, 1.0f, 1}).SetRaycastTarget(false);
    slider.SetFillRect(sliderFill.GetComponent<RectTransform>());
    slider.SetHandleRect(handle.GetComponent<RectTransform>());
    // Set after the fill and handle are handed over, so both start out at 0.7.
    slider.SetValue(0.7f);

    SceneObject& resumeObj =
        Element(scene, "Resume", panel.GetTransform(), {0.5f, 0.0f}, {0, 150}, {520, 150});
    AddImage(resumeObj, "Button", {0.3f, 0.82f, 0.35f, 1});
    auto& resume = resumeObj.AddComponent<engine::Button>();
    AddLabel(scene, resumeObj, "RESUME", 64, {1, 1, 1, 1});

    // Sits on the canvas root and not on the card, because it has to hear the pause button and
    // Escape while the card is hidden.
    auto& pause = root.AddComponent<DemoPause>();
    pause.resume = &resume;
    pause.card = &card;
    return pause;
}
} // namespace

// Call it after BuildDemoScene on the same scene, since the player is one of the characters made
// there.
void BuildDemoUi(engine::Scene& scene)
{
    engine::AudioSource& effects = BuildDemoStage(scene);
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<engine::Canvas>();
    engine::Button& pauseButton = BuildDemoHud(scene, root);
    DemoPause& pause = BuildDemoPauseCard(scene, root);
    // The card's builder could set only resume and card; the pause button and the effects source
    // come from the other builders, and the component is complete only after these two lines.
    pause.open = &pauseButton;
    pause.sound = &effects;
    // Hidden directly and not through Close, which would play the click sound at the start.
    pause.card->Hide();
}

} // namespace app
