#pragma once

// What the navigation tests share: a scene with a surface, agents that walk their paths, and a
// check that a segment stays out of a cell.
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/testing/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nav_test
{

// Moves its object toward the agent's steering target at a fixed speed, like the agent
// character controller: along the corners while there is a path, also the old corridor's
// while a re-plan runs.
class TestMover : public engine::Component
{
public:
    void Update() override
    {
        engine::NavAgent* agent = GetComponent<engine::NavAgent>();
        if (!agent || !agent->HasPath())
        {
            return;
        }
        const engine::Vector3 pos = GetTransform().GetPosition();
        float remaining = 0.0f;
        engine::Vector3 prev = pos;
        for (const engine::Vector3& c : agent->GetCorners())
        {
            remaining += engine::Vector3::Distance({prev.x, 0, prev.z}, {c.x, 0, c.z});
            prev = c;
        }
        engine::Vector3 to = agent->GetSteeringTarget() - pos;
        to.y = 0.0f;
        const float step = std::min({speed * Time().DeltaTime(), remaining, to.Length()});
        if (step > 0.0f)
        {
            GetTransform().SetPosition(pos + to.Normalized() * step);
        }
    }
    float speed = 4.0f;
};

// True when a segment crosses the open square of cell (cx, cz) of size 1.
inline bool CrossesCell(engine::Vector3 a, engine::Vector3 b, int cx, int cz)
{
    for (int i = 1; i < 100; ++i)
    {
        const engine::Vector3 p = engine::Vector3::Lerp(a, b, static_cast<float>(i) / 100.0f);
        if (p.x > static_cast<float>(cx) + 0.01f && p.x < static_cast<float>(cx + 1) - 0.01f &&
            p.z > static_cast<float>(cz) + 0.01f && p.z < static_cast<float>(cz + 1) - 0.01f)
        {
            return true;
        }
    }
    return false;
}

class NavFixture : public ::testing::Test
{
protected:
    using NavMesh = engine::NavMesh;
    using NavAgent = engine::NavAgent;
    using NavGridBuilder = engine::NavGridBuilder;
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    NavMesh& Mesh() { return NavMesh::Of(m_Harness.GetScene()); }
    /// A grid of unit cells from the origin; `tileSide` > 0 cuts it into navigation tiles that size.
    void BuildGrid(int columns, int rows, int tileSide = 0)
    {
        NavGridBuilder layout({0, 0, 0}, columns, rows, 1.0f);
        layout.SetTileSide(tileSide);
        ASSERT_TRUE(Mesh().Build(layout).IsOk());
    }
    NavAgent& AddAgent(Vector3 at)
    {
        SceneObject& o = m_Harness.GetScene().CreateObject("agent");
        o.GetTransform().SetPosition(at);
        NavAgent& agent = o.AddComponent<NavAgent>();
        o.AddComponent<TestMover>();
        return agent;
    }
    bool CellWalkableUnder(Vector3 p)
    {
        int c = 0;
        int r = 0;
        return Mesh().FindCell(p, c, r) && Mesh().IsCellWalkable(c, r);
    }

    engine::testing::Harness m_Harness;
};

} // namespace nav_test
