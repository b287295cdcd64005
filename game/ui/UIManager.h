#pragma once

#include "engine/core/Handle.h"
#include "game/data/AbstractSingleton.h"
#include "game/ui/View.h"

#include <cstddef>
#include <vector>

namespace engine
{
class Canvas;
class SceneObject;
} // namespace engine

namespace GameFlow
{

/// Switches the screens under the UI root: one screen is current and visible (plus, under an
/// overlay, the screen it covers); Show can remember the screen it leaves on a history stack
/// and GoBack returns to the most recent one without remembering the one it leaves. The views
/// are collected (inactive ones included, in hierarchy order) and all hidden on start — or on
/// the first Show, when that comes before start. Whatever is shown, the keyboard focus
/// (engine::FocusNavigator) follows: it covers the current screen when that screen takes the
/// focus, else nothing. The manager also carries the game's wish to quit (RequestQuit), which
/// whoever drives the session acts on. Ownership: a component of the UI root (scene
/// singleton); views are weak references, so a destroyed screen is simply gone from the lists.
class UIManager : public AbstractSingleton<UIManager>
{
public:
    engine::Handle<engine::Canvas> m_Canvas;               ///< the UI canvas (authored)
    engine::Handle<engine::SceneObject> m_Root;            ///< where the views are looked for (authored)
    engine::Handle<engine::SceneObject> m_BackgroundLayer; ///< layout layer behind the views (authored)
    engine::Handle<engine::SceneObject> m_ViewLayer;       ///< layout layer of the views (authored)

    /// Collects the views and hides them all.
    void Start() override;
    /// Hides every view in list order and empties the history.
    void Init();
    /// Leaves the current view (remembering it when `keepInHistory`; hiding it unless `view` is
    /// an overlay over it) and shows `view`.
    void Show(View& view, bool keepInHistory);
    /// Shows the first view that is a T; nothing when there is none.
    template <typename T>
    void Show(bool keepInHistory)
    {
        if (T* view = GetView<T>())
        {
            Show(*view, keepInHistory);
        }
    }
    /// The first view that is a T, or null.
    template <typename T>
    T* GetView()
    {
        CollectViews();
        for (const auto& handle : m_Views)
        {
            if (auto* view = dynamic_cast<T*>(handle.Get()))
            {
                return view;
            }
        }
        return nullptr;
    }
    /// Shows the most recent remembered view (not remembering the current one); nothing when
    /// the history is empty.
    void GoBack();

    /// The visible screen (the overlay when one is shown), or null.
    View* CurrentView() const { return m_CurrentView.Get(); }
    /// The screen an overlay is shown over, or null.
    View* CoveredView() const { return m_CoveredView.Get(); }
    /// Number of remembered views.
    std::size_t HistorySize() const { return m_History.size(); }
    /// Every view, in hierarchy order.
    const std::vector<engine::Handle<View>>& Views() const { return m_Views; }
    /// The player asked to quit the game (the quit confirmation); the session's driver quits.
    void RequestQuit() { m_QuitRequested = true; }
    /// True once the player asked to quit.
    bool QuitRequested() const { return m_QuitRequested; }

private:
    void CollectViews();
    void FollowWithFocus();

    std::vector<engine::Handle<View>> m_Views;
    engine::Handle<View> m_CurrentView;
    engine::Handle<View> m_CoveredView;
    std::vector<engine::Handle<View>> m_History;
    bool m_Collected = false;
    bool m_QuitRequested = false;
};

} // namespace GameFlow
