#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test
{

/// Records every trigger notice its object receives as "enter:<other>" / "exit:<other>".
class TriggerRecorder : public engine::Component
{
public:
    void OnTriggerEnter(engine::Collider& other) override
    {
        Sink().push_back("enter:" + other.GetSceneObject().GetName());
    }
    void OnTriggerExit(engine::Collider& other) override
    {
        Sink().push_back("exit:" + other.GetSceneObject().GetName());
    }
    std::vector<std::string>& Sink() { return external ? *external : log; }
    std::vector<std::string> log;
    std::vector<std::string>* external = nullptr; ///< when set, notices go there (outlives the object)
};

/// A scene with a field of 1×1 ground tiles (top face at y = 0) on layer kGroundLayer.
class PhysicsFixture : public ::testing::Test
{
protected:
    static constexpr int kGroundLayer = 8;

    PhysicsFixture() { m_Harness.SetFrameDelta(0.02f); } // one fixed step per frame

    engine::Scene& Scene() { return m_Harness.GetScene(); }
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(Scene()); }

    /// A tile covering [x, x+1] × [z, z+1], 0.2 thick, named "tile x,z".
    engine::BoxCollider& AddTile(int x, int z)
    {
        engine::SceneObject& o = Scene().CreateObject("tile " + std::to_string(x) + "," + std::to_string(z));
        o.SetLayer(kGroundLayer);
        o.GetTransform().SetPosition({static_cast<float>(x) + 0.5f, -0.1f, static_cast<float>(z) + 0.5f});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize({1.0f, 0.2f, 1.0f});
        return box;
    }
    void AddField(int columns, int rows)
    {
        for (int z = 0; z < rows; ++z)
        {
            for (int x = 0; x < columns; ++x)
            {
                m_Tiles.push_back(&AddTile(x, z));
            }
        }
    }
    engine::BoxCollider& Tile(int x, int z, int columns)
    {
        return *m_Tiles[static_cast<std::size_t>(z * columns + x)];
    }

    /// A kinematic sphere body named `name` at `p`, with a recorder.
    engine::SceneObject& AddKinematicSphere(const std::string& name, engine::Vector3 p, float radius,
                                            bool trigger = false, int layer = 0)
    {
        engine::SceneObject& o = Scene().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(p);
        auto& s = o.AddComponent<engine::SphereCollider>();
        s.SetRadius(radius);
        s.SetTrigger(trigger);
        o.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
        o.AddComponent<TriggerRecorder>();
        return o;
    }

    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders)
    {
        std::vector<std::string> out;
        for (const engine::Collider* c : colliders)
        {
            out.push_back(c->GetSceneObject().GetName());
        }
        return out;
    }

    engine::testing::Harness m_Harness;
    std::vector<engine::BoxCollider*> m_Tiles;
};

} // namespace physics_test
