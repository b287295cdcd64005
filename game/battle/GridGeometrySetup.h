#pragma once

#include "engine/scene/Component.h"

/// Sits on the object whose mesh gives the grid its shape: on start it switches that object's
/// mesh renderer and collision volume off, so the shape is neither drawn nor touched.
class GridGeometrySetup : public engine::Component
{
public:
    void Start() override;
};
