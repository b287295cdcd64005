#pragma once

#include "engine/core/Handle.h"
#include "game/ui/View.h"

namespace engine
{
class Image;
} // namespace engine

namespace GameFlow
{

/// The first screen, shown while the flow waits out the splash delay. Its loading bar fills
/// over m_FillSeconds of real time from each showing. Ownership: a screen component; the bar
/// is a weak reference.
class SplashScreen : public View
{
public:
    engine::Handle<engine::Image> m_LoadingFill; ///< the bar's fill (horizontal fill)
    float m_FillSeconds = 2.0f;                  ///< real seconds the bar takes to fill

    void OnEnable() override;
    void Update() override;

private:
    float m_ShownAt = 0.0f;
};

} // namespace GameFlow
