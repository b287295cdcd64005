#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"

/// One shared reference to a scene object, changed only through SetSceneObject (no notice).
/// The reference is weak: it reads as none once the object is destroyed. Scene objects exist
/// only at run time, so authored files hold no value. Ownership: a data asset.
class SceneObjectVariableSO : public engine::Asset
{
public:
    /// The object, or null (never set, or destroyed).
    engine::SceneObject* _sceneObject() const { return m_SceneObject.Get(); }
    /// Stores `sceneObject` (null clears it).
    void SetSceneObject(engine::SceneObject* sceneObject) { m_SceneObject = sceneObject; }

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive&)
    {
    }

private:
    engine::Handle<engine::SceneObject> m_SceneObject;
};
