#pragma once

#include "app/CommandLine.h"
#include "engine/render/RenderView.h"

namespace engine
{
class World;
} // namespace engine

namespace app
{

/// Runs the windowed front end until the window closes (or, with a screenshot asked for, until
/// the picture is written). Returns the process exit code; failures are printed with what
/// failed.
int RunDesktop(const AppOptions& options);

/// The view of `world`'s main camera for a picture of `aspect` (width ÷ height), its backdrop
/// fading from the camera's clear colour to a paler one; the demo field's view when there is
/// no main camera.
engine::RenderView MainCameraView(engine::World& world, float aspect);

} // namespace app
