/*
 * Assembles widgets from scene objects: At and Fill create a placed child, AddImage and Label put
 * a picture or text on it, and the larger builders combine these. Nothing is kept between calls;
 * each builder returns the object or component the caller needs next. Children are created in
 * drawing order, back to front, so reordering the calls changes what covers what.
 */
#include "game/ui/UiKit.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/MenuButton.h"

namespace GameFlow
{

using engine::SceneObject;
using engine::Vector2;

SceneObject& UiKit::At(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size)
{
    SceneObject& element = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    // Both anchors are the same point, so the element keeps its size when the parent is resized.
    element.AddComponent<engine::RectTransform>().Place(anchor, anchor, position, size);
    return element;
}

namespace
{
engine::RectPlacement PlacementOf(const Spot& spot)
{
    return engine::RectPlacement::At(spot.anchor, spot.position, spot.size, spot.scale);
}
} // namespace

SceneObject& UiKit::At(SceneObject& parent, std::string name, const Spot& spot)
{
    SceneObject& element = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    element.AddComponent<engine::RectTransform>().Place(PlacementOf(spot));
    return element;
}

SceneObject& UiKit::At(SceneObject& parent, std::string name, const Spot& portrait, const Spot& landscape)
{
    // The portrait place is set for both forms first, then the landscape form alone is overridden.
    SceneObject& element = At(parent, std::move(name), portrait);
    Landscape(element, landscape);
    return element;
}

void UiKit::Landscape(SceneObject& element, const Spot& landscape)
{
    // An element without a RectTransform is left as it is.
    if (auto* rect = element.GetComponent<engine::RectTransform>())
    {
        rect->PlaceIn(engine::UiForm::Landscape, PlacementOf(landscape));
    }
}

SceneObject& UiKit::SafeArea(SceneObject& screen)
{
    SceneObject& safe = Fill(screen, "SafeArea");
    // Fill has just added the RectTransform, so the lookup cannot come back null.
    safe.GetComponent<engine::RectTransform>()->SetInSafeArea(true);
    return safe;
}

SceneObject& UiKit::Fill(SceneObject& parent, std::string name, float inset)
{
    SceneObject& element = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    // Anchors at opposite corners make the size relative to the parent's: an inset of 20 gives -40
    // on each axis, which leaves 20 units free on every side.
    element.AddComponent<engine::RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset});
    return element;
}

engine::Image& UiKit::AddImage(SceneObject& element, std::string_view style, engine::Color color)
{
    auto& image = element.AddComponent<engine::Image>();
    image.SetImage(style);
    image.SetColor(color);
    return image;
}

namespace
{
// Shared by AddLabel and Text, which differ only in the object that holds the label: a child
// covering the element, or one placed at a point.
engine::TextLabel& Label(SceneObject& holder, std::string_view text, float fontSize, engine::Color color,
                         engine::TextAlignment alignment)
{
    auto& label = holder.AddComponent<engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
}
} // namespace

engine::TextLabel& UiKit::AddLabel(SceneObject& element, std::string_view text, float fontSize,
                                   engine::Color color, engine::TextAlignment alignment)
{
    return Label(Fill(element, "Label"), text, fontSize, color, alignment);
}

engine::TextLabel& UiKit::Text(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position,
                               Vector2 size, std::string_view text, float fontSize, engine::Color color,
                               engine::TextAlignment alignment)
{
    return Label(At(parent, std::move(name), anchor, position, size), text, fontSize, color, alignment);
}

MenuButton& UiKit::Button(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position,
                          Vector2 size, std::string_view label, engine::Color color, float fontSize)
{
    SceneObject& element = At(parent, std::move(name), anchor, position, size);
    AddImage(element, "Button", color);
    auto& button = element.AddComponent<engine::Button>();
    auto& menuButton = element.AddComponent<MenuButton>();
    // MenuButton reaches the engine button through this handle, so it has to be set here for
    // code-built buttons.
    menuButton.m_Button = &button;
    AddLabel(element, label, fontSize, UiPalette::kWhite);
    return menuButton;
}

engine::Toggle& UiKit::Switch(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position)
{
    // The size is fixed because the knob offsets below depend on it. With 74-unit knobs centred 45
    // from either end of the 170-unit pill, the off knob spans 8 to 82 and the on knob 88 to 162,
    // leaving 8 units at the ends and 8 above and below.
    SceneObject& element = At(parent, std::move(name), anchor, position, {170, 90});
    AddImage(element, "Pill", UiPalette::kTrack);
    auto& toggle = element.AddComponent<engine::Toggle>();
    // The off knob first, so the "on" pill, drawn after it, covers it while the switch is on.
    SceneObject& offKnob = At(element, "OffKnob", {0.0f, 0.5f}, {45, 0}, {74, 74});
    // The decorative parts do not take pointers, so a press anywhere on the switch lands on the
    // element that carries the Toggle.
    AddImage(offKnob, "Circle", UiPalette::kWhite).SetRaycastTarget(false);
    SceneObject& on = Fill(element, "On");
    AddImage(on, "Pill", UiPalette::kGreen).SetRaycastTarget(false);
    SceneObject& onKnob = At(on, "Knob", {1.0f, 0.5f}, {-45, 0}, {74, 74});
    AddImage(onKnob, "Circle", UiPalette::kWhite).SetRaycastTarget(false);
    // The whole "On" object serves as the checkmark, so its green pill and knob appear and vanish
    // together.
    toggle.SetCheckmark(&on);
    return toggle;
}

engine::Slider& UiKit::Slider(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position,
                              Vector2 size, float min, float max, bool wholeNumbers, engine::Color fill)
{
    SceneObject& element = At(parent, std::move(name), anchor, position, size);
    AddImage(element, "Bar", UiPalette::kTrack);
    auto& slider = element.AddComponent<engine::Slider>();
    SceneObject& fillObject = At(element, "Fill", {0, 0}, {0, 0}, {0, 0});
    // Anchored to the left edge over the full height with no width of its own; the slider is given
    // this rectangle below to stretch by its value.
    fillObject.GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {0, 1});
    AddImage(fillObject, "Bar", fill).SetRaycastTarget(false);
    // The knob is sized from the bar's height and stands out above and below it: a bar 40 high
    // gets a knob 76 across.
    SceneObject& knob = At(element, "Handle", {0, 0.5f}, {0, 0}, {size.y * 1.9f, size.y * 1.9f});
    // Fill and knob let pointers through to the track, whose object holds the Slider.
    AddImage(knob, "Knob", fill).SetRaycastTarget(false);
    slider.SetFillRect(fillObject.GetComponent<engine::RectTransform>());
    slider.SetHandleRect(knob.GetComponent<engine::RectTransform>());
    slider.SetRange(min, max);
    slider.SetWholeNumbers(wholeNumbers);
    return slider;
}

engine::Slider& UiKit::ProgressBar(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position,
                                   Vector2 size, engine::Color fill, engine::Image** fillImage)
{
    SceneObject& element = At(parent, std::move(name), anchor, position, size);
    AddImage(element, "Bar", {0.12f, 0.16f, 0.3f, 0.45f});
    auto& bar = element.AddComponent<engine::Slider>();
    bar.SetInteractable(false);
    // A bar that only shows a value is not a greyed-out control: its background keeps the
    // colour it is given (the battle bar's is the opponent's).
    engine::ColorBlock tints = bar.GetColors();
    // The bar is made non-interactable above, which would otherwise show it in the disabled tint.
    tints.disabled = tints.normal;
    bar.SetColors(tints);
    SceneObject& fillObject = At(element, "Fill", {0, 0}, {0, 0}, {0, 0});
    fillObject.GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {0, 1});
    engine::Image& fillPicture = AddImage(fillObject, "Bar", fill);
    fillPicture.SetRaycastTarget(false);
    // The fill belongs to the scene; the caller receives only a plain pointer to it.
    if (fillImage)
    {
        *fillImage = &fillPicture;
    }
    // No handle rectangle is set, as this bar has no knob.
    bar.SetFillRect(fillObject.GetComponent<engine::RectTransform>());
    bar.SetRange(0.0f, 1.0f);
    return bar;
}

SceneObject& UiKit::Popup(SceneObject& screen, Vector2 cardSize)
{
    AddImage(screen, "", UiPalette::kDim); // takes the pointers meant for the screen below
    // The card is a child of the dimmed screen, so it is drawn over the backdrop and is hidden
    // along with the screen.
    SceneObject& card = At(screen, "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
    AddImage(card, "Panel", UiPalette::kWhite);
    return card;
}

SceneObject& UiKit::Coin(SceneObject& parent, Vector2 anchor, Vector2 position, float diameter)
{
    SceneObject& coin = At(parent, "Coin", anchor, position, {diameter, diameter});
    AddImage(coin, "Coin", UiPalette::kGold);
    // The mark scales with the coin: a diameter of 80 gives a font size of 52.
    Text(coin, "Mark", {0.5f, 0.5f}, {0, 0}, {diameter, diameter}, "$", diameter * 0.65f,
         {0.75f, 0.5f, 0.05f, 1.0f});
    return coin;
}

engine::TextLabel& UiKit::GoldPill(SceneObject& parent, Vector2 anchor, Vector2 position)
{
    SceneObject& pill = At(parent, "Gold", anchor, position, {300, 100});
    AddImage(pill, "Pill", {0.12f, 0.16f, 0.3f, 0.55f});
    // The coin spans 10 to 90 units from the pill's left end. The label, 200 wide and centred 40
    // right of the middle, runs from 90 to 290, so it starts where the coin ends; change these
    // numbers together.
    Coin(pill, {0.0f, 0.5f}, {50, 0}, 80);
    // Shows "0" until the caller sets an amount through the returned label.
    return Text(pill, "Amount", {0.5f, 0.5f}, {40, 0}, {200, 90}, "0", 60, UiPalette::kWhite,
                engine::TextAlignment::Left);
}

} // namespace GameFlow
