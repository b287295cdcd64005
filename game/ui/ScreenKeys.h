#pragma once

#include "engine/scene/Component.h"

namespace GameFlow
{

/// The keys that act on the shown screen as a whole, read every frame: Esc, Backspace and the
/// pad's B and Back go back (View::OnBackKey), P and the pad's Start pause and resume
/// (View::OnPauseKey), F11 switches fullscreen (the stored setting, which the window
/// follows). Each press is taken, so nothing else acts on it. Moving and pressing within a
/// screen is the focus's (engine::FocusNavigator). Ownership: a component of the UI root.
class ScreenKeys : public engine::Component
{
public:
    void Update() override;
};

} // namespace GameFlow
