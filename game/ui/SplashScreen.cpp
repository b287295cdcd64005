/*
 * Drives the splash loading bar from unscaled time, measured from the moment the screen was last
 * enabled.
 */
#include "game/ui/SplashScreen.h"

#include "engine/time/GameTime.h"
#include "engine/ui/Image.h"

namespace GameFlow
{

void SplashScreen::OnEnable()
{
    m_ShownAt = Time().UnscaledTime();
    if (engine::Image* fill = m_LoadingFill.Get())
    {
        fill->SetFillAmount(0.0f);
    }
}

void SplashScreen::Update()
{
    if (engine::Image* fill = m_LoadingFill.Get())
    {
        // With 2 seconds to fill, 0.5 seconds gives 0.25; a zero or negative duration shows a full
        // bar.
        const float t = m_FillSeconds > 0.0f ? (Time().UnscaledTime() - m_ShownAt) / m_FillSeconds : 1.0f;
        fill->SetFillAmount(t);
    }
}

} // namespace GameFlow
