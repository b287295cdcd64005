/*
 * Lists the widgets on the current UI as flat rows, then prints such rows as JSON text. Collecting
 * gets the UI manager and the focus navigator from the world, then walks the scene tree of the
 * covered view and of the current one, parents before children, appending to one shared list.
 * Printing is a separate pass over finished rows and needs no world.
 */
#include "app/headless/WidgetDump.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UIManager.h"
#include "game/ui/View.h"

#include <cmath>

namespace
{

struct DumpContext
{
    // Looked up once per dump and handed down the walk; null when the world has no focus
    // navigator.
    const engine::Selectable* focused;
};

void Walk(const engine::SceneObject& object, const std::string& screen, const DumpContext& context,
          std::vector<WidgetLine>& out)
{
    const auto* label = object.GetComponent<engine::TextLabel>();
    const auto* selectable = object.GetComponent<engine::Selectable>();
    if (label || selectable)
    {
        WidgetLine line;
        line.screen = screen;
        line.name = object.GetName();
        // Only a selectable without its own label gets here; it borrows the text of a label below
        // it, or keeps an empty text if there is none.
        if (!label)
        {
            label = object.GetComponentInChildren<engine::TextLabel>(false);
        }
        line.text = label ? label->GetText() : std::string();
        line.shown = object.IsActiveInHierarchy();
        line.interactable = selectable && selectable->IsInteractable() && line.shown;
        // The first test matters when nothing has the focus: without it a plain label would
        // compare null with null and be reported as focused.
        line.focused = selectable && selectable == context.focused;
        // Without a rectangle the position and size stay 0.
        if (const auto* rect = object.GetComponent<engine::RectTransform>())
        {
            const engine::Rect r = rect->GetScreenRect();
            line.x = r.x;
            line.y = r.y;
            line.width = r.width;
            line.height = r.height;
        }
        out.push_back(std::move(line));
        if (selectable)
        {
            return; // a button's own label is its text, not a widget of its own
        }
    }
    for (const engine::Transform* child : object.GetTransform().GetChildren())
    {
        // An inactive child is left out with everything below it, even if objects deeper down are
        // switched on themselves.
        if (child->GetSceneObject().IsActiveInHierarchy())
        {
            Walk(child->GetSceneObject(), screen, context, out);
        }
    }
}

// Whole pixels when the layout lands on them, else a tenth: a dump reads like a ruler.
double Pixels(float v)
{
    // Worked out in double: 12.34 becomes 123.4, rounds to 123 and gives 12.3. A float 12.3
    // widened afterwards would carry extra digits into the JSON.
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

} // namespace

std::vector<WidgetLine> WidgetDump::Collect(engine::World& world)
{
    std::vector<WidgetLine> widgets;
    const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(world);
    if (!ui)
    {
        return widgets;
    }
    const engine::FocusNavigator* focus = world.FindService<engine::FocusNavigator>();
    const DumpContext context{focus ? focus->GetFocused() : nullptr};
    // The covered view comes first, so its rows precede those of the view on top. Either pointer
    // may be null.
    for (const GameFlow::View* view : {ui->CoveredView(), ui->CurrentView()})
    {
        if (view && view->GetSceneObject().IsActiveInHierarchy())
        {
            Walk(view->GetSceneObject(), view->GetSceneObject().GetName(), context, widgets);
        }
    }
    return widgets;
}

std::string WidgetDump::ToJsonLines(const std::vector<WidgetLine>& widgets)
{
    std::string out;
    for (const WidgetLine& w : widgets)
    {
        engine::Json line = engine::Json::object();
        line["screen"] = w.screen;
        line["name"] = w.name;
        line["text"] = w.text;
        line["shown"] = w.shown;
        line["interactable"] = w.interactable;
        line["focused"] = w.focused;
        line["x"] = Pixels(w.x);
        line["y"] = Pixels(w.y);
        line["width"] = Pixels(w.width);
        line["height"] = Pixels(w.height);
        out += engine::JsonWriter::Dump(line);
        // The last row ends with a newline too, and an empty list gives an empty string.
        out += '\n';
    }
    return out;
}
