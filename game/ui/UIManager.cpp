/*
 * Keeps one current view, an optional covered view beneath it and a history of views to return to.
 * Every switch, GoBack's included, runs through Show, which hides what must go, shows the target
 * and then moves the focus scope. Views are gathered once, by whichever of Start, Show or GetView
 * comes first.
 */
#include "game/ui/UIManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/FocusNavigator.h"

namespace GameFlow
{

void UIManager::Start()
{
    CollectViews();
}

void UIManager::CollectViews()
{
    if (m_Collected)
    {
        return;
    }
    // Set before the scan, so a later Start cannot run Init again and hide a view already shown.
    m_Collected = true;
    m_Views.clear();
    const engine::SceneObject* root = m_Root.Get();
    if (!root)
    {
        root = &GetSceneObject();
    }
    std::vector<View*> found;
    root->GetComponentsInChildren<View>(found, true);
    for (View* view : found)
    {
        m_Views.emplace_back(view);
    }
    Init();
}

void UIManager::Init()
{
    for (const auto& handle : m_Views)
    {
        if (View* view = handle.Get())
        {
            view->Hide();
        }
    }
    m_History.clear();
    m_CurrentView.Reset();
    m_CoveredView.Reset();
    FollowWithFocus();
}

void UIManager::FollowWithFocus()
{
    engine::FocusNavigator& focus = engine::FocusNavigator::Of(GetWorld());
    View* view = m_CurrentView.Get();
    if (view && view->TakesFocus())
    {
        focus.SetScope(&view->GetSceneObject(), view->DefaultFocus());
    }
    else
    {
        focus.SetScope(nullptr);
    }
}

void UIManager::Show(View& view, bool keepInHistory)
{
    CollectViews();
    if (View* current = m_CurrentView.Get())
    {
        if (keepInHistory)
        {
            m_History.emplace_back(current);
        }
        if (view.IsOverlay() && !current->IsOverlay())
        {
            m_CoveredView = current; // stays visible under the overlay
        }
        else
        {
            current->Hide();
        }
    }
    if (!view.IsOverlay())
    {
        // Going back from an overlay to the screen it covers makes that screen the target, so it
        // is not hidden first.
        if (View* covered = m_CoveredView.Get(); covered && covered != &view)
        {
            covered->Hide();
        }
        m_CoveredView.Reset();
    }
    view.Show();
    m_CurrentView = &view;
    FollowWithFocus();
}

void UIManager::GoBack()
{
    while (!m_History.empty())
    {
        engine::Handle<View> top = m_History.back();
        m_History.pop_back();
        // Entries whose view has been destroyed are dropped and the next older one is tried.
        if (View* view = top.Get())
        {
            Show(*view, false);
            return;
        }
    }
}

} // namespace GameFlow
