/*
 * Drives a script one frame at a time: BeforeFrame runs steps in order until one needs another
 * frame, so several instant steps can share a frame. A step's run function returns true when
 * finished; false means that it waits, has failed or has ended the script, and Done tells the last
 * two from waiting. The clock and the started flag belong to the running step and are reset when
 * the next begins.
 */
#include "app/headless/ScriptRunner.h"

#include "app/headless/ScriptSteps.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "game/session/GameSession.h"
#include "game/ui/UIManager.h"
#include "game/ui/View.h"

namespace
{

// Goes depth first, a parent before its children, so the hierarchy decides which button counts as
// the second of a name. An inactive object leaves out its whole subtree.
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

} // namespace

ScriptRunner::ScriptRunner(GameSession& session, const SessionScript& script,
                           std::function<void(const std::string&)> print)
    : m_Session(session), m_Script(script), m_Print(std::move(print)),
      m_Bridge(engine::InputSystem::Of(session.GetWorld()))
{
}

engine::Selectable* ScriptRunner::FindButton(GameSession& session, const std::string& name, int n)
{
    int seen = 0;
    for (engine::Selectable* button : ButtonsOnScreen(session))
    {
        // The count rises only on a match, so n = 2 passes over the first button of that name, and
        // an n below 1 finds nothing.
        if ((button->GetSceneObject().GetName() == name || LabelOf(*button) == name) && ++seen == n)
        {
            return button;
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

std::int64_t ScriptRunner::FramesInStep() const
{
    return m_Session.GetWorld().Time().FrameCount() - m_StartFrame;
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& what)
{
    m_Failed = true;
    m_Error = m_Script.Where(step) + ": " + what;
}

void ScriptRunner::BeforeFrame()
{
    if (m_Session.HasQuit())
    {
        return;
    }
    // Comes before any new step, so the presses that the last frame's keys asked for are not mixed
    // up with the next step's input.
    m_Bridge.AfterFrame(m_Session.GetWorld());
    if (const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(m_Session.GetWorld());
        ui && ui->QuitRequested())
    {
        m_Session.Quit();
        End();
        return;
    }
    while (!Done() && !m_Session.HasQuit())
    {
        const ScriptStep& step = m_Script.steps[m_Index];
        // The clock starts when the step is first reached, so FramesInStep is 0 in its first call.
        if (!m_Began)
        {
            m_Began = true;
            m_Started = false;
            m_StartTime = m_Session.GetWorld().Time().UnscaledTime();
            m_StartFrame = m_Session.GetWorld().Time().FrameCount();
        }
        if (!step.type->run(*this, step))
        {
            // Index and clock stay as they are, so the same step goes on before the next frame.
            return;
        }
        ++m_Index;
        m_Began = false;
    }
}
