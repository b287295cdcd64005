#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/UiScreen.h"

#include <cstddef>
#include <vector>

namespace engine
{

/// One visible screen at a time with a history for back navigation. Show hides the current
/// screen (remembering it when asked) and shows the new one; GoBack shows the most recent
/// remembered screen without remembering the one it leaves. Screens destroyed while remembered
/// are skipped by GoBack. Ownership: holds weak references only; embed it in the component
/// that manages the screens.
class ScreenNavigator
{
public:
    /// Hides the current screen (pushing it on the history when `keepInHistory`) and shows `screen`.
    void Show(UiScreen& screen, bool keepInHistory);
    /// Shows the most recent live screen of the history, popping it (and any dead ones above
    /// it); returns false, leaving the current screen, when no live screen is remembered.
    bool GoBack();
    /// Hides every screen in `screens` and forgets the current screen and the history.
    void Reset(const std::vector<UiScreen*>& screens);
    /// The visible screen, or null.
    UiScreen* GetCurrent() const { return m_Current.Get(); }
    /// Number of remembered screens (dead ones included until GoBack passes them).
    std::size_t GetHistorySize() const { return m_History.size(); }
    /// Forgets the history, keeping the current screen.
    void ClearHistory() { m_History.clear(); }

private:
    Handle<UiScreen> m_Current;
    std::vector<Handle<UiScreen>> m_History;
};

} // namespace engine
