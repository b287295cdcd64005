#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <string_view>

namespace engine
{
class Image;
class Slider;
class Toggle;
} // namespace engine

namespace GameFlow
{

class MenuButton;

/// Where an element sits in one form: pinned at `anchor` of its parent with its centre at
/// `position` from it, `size` large, drawn at `scale` (children included).
struct Spot
{
    engine::Vector2 anchor{0.5f, 0.5f};   ///< fractions of the parent rectangle
    engine::Vector2 position;             ///< offset of the centre from the anchor, parent units
    engine::Vector2 size{100.0f, 100.0f}; ///< width and height, own units
    float scale = 1.0f;                   ///< drawn scale of the element and its children
};

/// The game's colours.
struct UiPalette
{
    static constexpr engine::Color kInk{0.16f, 0.2f, 0.33f, 1.0f};    ///< dark text on light panels
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};    ///< light text, panels
    static constexpr engine::Color kBlue{0.27f, 0.55f, 1.0f, 1.0f};   ///< the player's side, main accents
    static constexpr engine::Color kRed{0.98f, 0.36f, 0.33f, 1.0f};   ///< the opponent's side, quit
    static constexpr engine::Color kGreen{0.3f, 0.8f, 0.36f, 1.0f};   ///< play, continue
    static constexpr engine::Color kOrange{1.0f, 0.66f, 0.2f, 1.0f};  ///< secondary buttons
    static constexpr engine::Color kGold{1.0f, 0.8f, 0.18f, 1.0f};    ///< coins
    static constexpr engine::Color kTrack{0.84f, 0.87f, 0.93f, 1.0f}; ///< slider and bar tracks
    static constexpr engine::Color kDim{0.05f, 0.08f, 0.2f, 0.6f};    ///< behind popups
    static constexpr engine::Color kSky{0.22f, 0.48f, 0.95f, 1.0f};   ///< full-screen backdrops
    static constexpr engine::Color kNight{0.2f, 0.18f, 0.55f, 1.0f};  ///< the level select backdrop
};

/// Building blocks of the screens, as widget data the renderer draws: elements placed by
/// anchors, images named by style ("Panel", "Button", "Pill", "Bar", "Circle", "Knob",
/// "Gradient"), labels, buttons, switches and sliders. The canvas is 1080 units on its shorter
/// side (at least 1440 on its longer), portrait when the window is taller than wide, else
/// landscape; an element placed once looks the same in both forms, and `Landscape` places it
/// again for the landscape form (see the folder README). Every function adds objects under
/// `parent` in its scene; call inside a ConstructionScope so the components wake once wired.
/// Ownership: nothing; the objects belong to the scene.
class UiKit
{
public:
    /// Canvas units kept free along the window's edges by elements in a screen's safe area.
    static constexpr float kSafeMargin = 40.0f;

    /// A child element placed at `spot` in both forms.
    static engine::SceneObject& At(engine::SceneObject& parent, std::string name, const Spot& spot);
    /// A child element placed at `portrait` upright and at `landscape` on its side.
    static engine::SceneObject& At(engine::SceneObject& parent, std::string name, const Spot& portrait,
                                   const Spot& landscape);
    /// Places `element` at `landscape` in the landscape form (its portrait place is kept).
    static void Landscape(engine::SceneObject& element, const Spot& landscape);
    /// Places `widget`'s object at `landscape` in the landscape form; returns the widget.
    template <typename T>
    static T& Landscape(T& widget, const Spot& landscape)
    {
        Landscape(widget.GetSceneObject(), landscape);
        return widget;
    }
    /// An element covering `screen` inside the canvas's safe margin: the parent of everything
    /// pinned to the window's edges and corners.
    static engine::SceneObject& SafeArea(engine::SceneObject& screen);
    /// A child element anchored at one point of the parent, its pivot at the centre.
    static engine::SceneObject& At(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                                   engine::Vector2 position, engine::Vector2 size);
    /// A child element covering the parent (inset by `inset` units on every side).
    static engine::SceneObject& Fill(engine::SceneObject& parent, std::string name, float inset = 0.0f);
    /// Adds an image of `style` tinted `color`.
    static engine::Image& AddImage(engine::SceneObject& element, std::string_view style, engine::Color color);
    /// A label covering `element`.
    static engine::TextLabel& AddLabel(engine::SceneObject& element, std::string_view text, float fontSize,
                                       engine::Color color,
                                       engine::TextAlignment alignment = engine::TextAlignment::Center);
    /// A label element at a point of the parent.
    static engine::TextLabel& Text(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                                   engine::Vector2 position, engine::Vector2 size, std::string_view text,
                                   float fontSize, engine::Color color,
                                   engine::TextAlignment alignment = engine::TextAlignment::Center);
    /// A candy button with a label, wrapped in a MenuButton.
    static MenuButton& Button(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size, std::string_view label,
                              engine::Color color, float fontSize = 72.0f);
    /// An on/off switch (a pill with a knob that slides to the right when on).
    static engine::Toggle& Switch(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                                  engine::Vector2 position);
    /// A horizontal slider over [min, max] with a fill and a knob.
    static engine::Slider& Slider(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size, float min, float max,
                                  bool wholeNumbers, engine::Color fill);
    /// A display-only bar over [0, 1]: a dark translucent track and a fill, no knob, not
    /// interactable (progress, experience). Out-parameter `fillImage`, when given, receives the fill.
    static engine::Slider& ProgressBar(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                                       engine::Vector2 position, engine::Vector2 size, engine::Color fill,
                                       engine::Image** fillImage = nullptr);
    /// A dimmed, pointer-blocking backdrop with a white card of `cardSize` in the middle;
    /// returns the card.
    static engine::SceneObject& Popup(engine::SceneObject& screen, engine::Vector2 cardSize);
    /// A gold coin with its "$" mark, `diameter` canvas units across.
    static engine::SceneObject& Coin(engine::SceneObject& parent, engine::Vector2 anchor,
                                     engine::Vector2 position, float diameter);
    /// A coin with an amount label beside it, in a pill; returns the label.
    static engine::TextLabel& GoldPill(engine::SceneObject& parent, engine::Vector2 anchor,
                                       engine::Vector2 position);

    /// A screen covering `layer`, hidden until the UI manager shows it (so nothing on it wakes
    /// before then), with its View of type T.
    template <typename T>
    static T& Screen(engine::SceneObject& layer, std::string name)
    {
        engine::SceneObject& screen = Fill(layer, std::move(name));
        screen.SetActive(false);
        return screen.AddComponent<T>();
    }
};

} // namespace GameFlow
