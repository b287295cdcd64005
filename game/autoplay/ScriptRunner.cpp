#include "game/autoplay/ScriptRunner.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "game/autoplay/GameSession.h"
#include "game/autoplay/WidgetDump.h"
#include "game/ui/UIManager.h"
#include "game/ui/View.h"

#include <charconv>
#include <cstdio>

namespace
{

void CollectButtons(const engine::SceneObject& object, std::vector<engine::Selectable*>& out)
{
    if (!object.IsActiveInHierarchy())
    {
        return;
    }
    if (auto* button = object.GetComponent<engine::Selectable>())
    {
        out.push_back(button);
    }
    for (const engine::Transform* child : object.GetTransform().GetChildren())
    {
        CollectButtons(child->GetSceneObject(), out);
    }
}

std::vector<engine::Selectable*> ButtonsOnScreen(GameSession& session)
{
    std::vector<engine::Selectable*> buttons;
    const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(session.GetWorld());
    if (!ui)
    {
        return buttons;
    }
    // The overlay's buttons first: they lie over the covered screen's.
    for (const GameFlow::View* view : {ui->CurrentView(), ui->CoveredView()})
    {
        if (view)
        {
            CollectButtons(view->GetSceneObject(), buttons);
        }
    }
    return buttons;
}

std::string LabelOf(const engine::Selectable& button)
{
    const auto* label = button.GetSceneObject().GetComponentInChildren<engine::TextLabel>(false);
    return label ? label->GetText() : std::string();
}

// "Name#3" → ("Name", 3); "Name" → ("Name", 1).
std::pair<std::string, int> SplitIndex(const std::string& name)
{
    const std::size_t hash = name.rfind('#');
    int n = 0;
    if (hash != std::string::npos && hash + 1 < name.size())
    {
        const char* end = name.data() + name.size();
        const auto r = std::from_chars(name.data() + hash + 1, end, n);
        if (r.ec == std::errc() && r.ptr == end && n >= 1)
        {
            return {name.substr(0, hash), n};
        }
    }
    return {name, 1};
}

bool IsShown(const std::string& screen, const std::vector<std::string>& names)
{
    for (const std::string& n : names)
    {
        if (n == screen)
        {
            return true;
        }
    }
    return false;
}

} // namespace

ScriptRunner::ScriptRunner(GameSession& session, const SessionScript& script,
                           std::function<void(const std::string&)> print)
    : m_Session(session), m_Script(script), m_Print(std::move(print))
{
}

engine::Selectable* ScriptRunner::FindButton(GameSession& session, const std::string& name, int n)
{
    int seen = 0;
    for (engine::Selectable* button : ButtonsOnScreen(session))
    {
        if (button->GetSceneObject().GetName() == name || LabelOf(*button) == name)
        {
            if (++seen == n)
            {
                return button;
            }
        }
    }
    return nullptr;
}

std::string ScriptRunner::ShownButtons() const
{
    std::string names;
    for (const engine::Selectable* button : ButtonsOnScreen(m_Session))
    {
        names += (names.empty() ? "" : ", ") + button->GetSceneObject().GetName();
        const std::string label = LabelOf(*button);
        if (!label.empty())
        {
            names += " (\"" + label + "\")";
        }
    }
    return names.empty() ? "none" : names;
}

double ScriptRunner::Elapsed() const
{
    return static_cast<double>(m_Session.GetWorld().Time().UnscaledTime()) - m_StartTime;
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& what)
{
    m_Failed = true;
    m_Error = m_Script.Where(step) + ": " + what;
}

void ScriptRunner::BeforeFrame()
{
    while (!Done() && !m_Session.HasQuit())
    {
        const ScriptStep& step = m_Script.steps[m_Index];
        if (!m_Began)
        {
            m_Began = true;
            m_StartTime = m_Session.GetWorld().Time().UnscaledTime();
            m_StartFrame = m_Session.GetWorld().Time().FrameCount();
            m_Down = false;
        }
        if (!Run(step))
        {
            return;
        }
        ++m_Index;
        m_Began = false;
    }
}

bool ScriptRunner::Run(const ScriptStep& step)
{
    engine::World& world = m_Session.GetWorld();
    engine::InputSystem& input = engine::InputSystem::Of(world);
    switch (step.kind)
    {
    case ScriptStepKind::Wait:
        return step.frames > 0 ? world.Time().FrameCount() - m_StartFrame >= step.frames : Elapsed() >= step.seconds;
    case ScriptStepKind::Expect:
    {
        const GameFlow::View* view = m_Session.CurrentView();
        const std::string shown = view ? view->GetSceneObject().GetName() : std::string();
        if (IsShown(shown, step.names))
        {
            return true;
        }
        if (Elapsed() > step.seconds)
        {
            Fail(step, (shown.empty() ? std::string("no screen is shown") : "the screen shown is " + shown) +
                           " after " + std::to_string(static_cast<int>(step.seconds)) + " s");
        }
        return false;
    }
    case ScriptStepKind::Press:
    {
        if (m_Down)
        {
            input.PointerUp(kPointerId, m_PressAt);
            return true;
        }
        engine::Selectable* found = nullptr;
        bool locked = false;
        for (const std::string& alternative : step.names)
        {
            const auto [name, n] = SplitIndex(alternative);
            if (engine::Selectable* button = FindButton(m_Session, name, n))
            {
                const auto* rect = button->GetComponent<engine::RectTransform>();
                if (rect && button->IsInteractable())
                {
                    found = button;
                    break;
                }
                locked = true;
            }
        }
        if (found)
        {
            m_PressAt = found->GetComponent<engine::RectTransform>()->GetScreenRect().Center();
            input.PointerDown(kPointerId, m_PressAt);
            m_Down = true;
            return false;
        }
        if (Elapsed() > step.seconds)
        {
            Fail(step, locked ? "the button is shown but cannot be pressed (locked or disabled)"
                              : "no such button is shown; shown: " + ShownButtons());
        }
        return false;
    }
    case ScriptStepKind::Tap:
    {
        if (m_Down)
        {
            input.PointerUp(kPointerId, m_PressAt);
            return true;
        }
        if (step.hasPoint)
        {
            m_PressAt = step.point;
        }
        else
        {
            const engine::Display* display = world.FindService<engine::Display>();
            const engine::Vector2 size =
                display ? display->GetSize()
                        : engine::Vector2{static_cast<float>(engine::Display::kDefaultWidth),
                                          static_cast<float>(engine::Display::kDefaultHeight)};
            m_PressAt = {size.x * 0.5f, size.y * 0.55f};
        }
        input.PointerDown(kPointerId, m_PressAt);
        m_Down = true;
        return false;
    }
    case ScriptStepKind::Hold:
        if (!m_Down)
        {
            input.SetGamepadStick(step.point);
            m_Down = true;
        }
        if (Elapsed() >= step.seconds)
        {
            input.SetGamepadStick({});
            return true;
        }
        return false;
    case ScriptStepKind::Autoplay:
        m_Session.SetAutoplay(step.on);
        return true;
    case ScriptStepKind::Dump:
        m_Print(WidgetDump::ToJsonLines(WidgetDump::Collect(world)));
        return true;
    case ScriptStepKind::Print:
        m_Print(step.names.empty() ? std::string("\n") : step.names.front() + "\n");
        return true;
    case ScriptStepKind::Quit:
        m_Session.Quit();
        ++m_Index;
        return false;
    }
    return true;
}
