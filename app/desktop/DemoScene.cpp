/*
 * Builds a fixed test scene out of plain scene objects and offers two camera views of it.
 * BuildDemoScene lays the sun and the tile field first, then, if decorations are wanted, the
 * characters, collection areas, lit bomb and falling tile. Materials are shared pointers handed
 * from one builder to the next, so a change to one shows on all objects that use it. Nothing is
 * random: the same options give the same layout.
 */
#include "app/desktop/DemoScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <cmath>
#include <memory>

namespace app
{

using engine::Color;
using engine::Material;
using engine::MeshId;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector3;

namespace
{
// A gentle bob and spin so that screenshots over several frames show motion.
class DemoBob : public engine::Component
{
public:
    // Offset in radians, which keeps bobbing objects out of step with each other.
    float phase = 0.0f;
    float height = 0.08f;
    float spin = 0.0f;
    // The resting position, read once in Start, so the object has to be placed before Start runs.
    Vector3 base;
    void Start() override { base = GetTransform().GetLocalPosition(); }
    void Update() override
    {
        // Three radians a second; with the absolute value of the sine below, one bounce takes pi /
        // 3, about 1.05 seconds.
        const float t = Time().Time() * 3.0f + phase;
        // Measured from the resting position and not from the current one, so the motion cannot
        // drift.
        GetTransform().SetLocalPosition(base + Vector3{0, std::fabs(std::sin(t)) * height, 0});
        // Degrees per second; at zero the rotation set by the builder is left alone.
        if (spin != 0.0f)
        {
            GetTransform().SetLocalRotation(Quaternion::Euler(0, Time().Time() * spin, 0));
        }
    }
};

// Makes a new material on each call, even for a name used before; sharing comes from passing the
// returned pointer on.
std::shared_ptr<Material> Mat(const char* name, Color base, float specular = 0.25f)
{
    auto m = engine::MakeMaterial(name, base);
    m->specular = specular;
    return m;
}

// Sets the transform before adding the renderer and returns the object, so callers can add
// components or adjust the renderer afterwards.
engine::SceneObject& Place(engine::Scene& scene, const char* name, MeshId mesh, std::shared_ptr<Material> mat,
                           Vector3 pos, Vector3 scale = Vector3::One(),
                           Quaternion rot = Quaternion::Identity())
{
    engine::SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetLocalPosition(pos);
    o.GetTransform().SetLocalRotation(rot);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(mesh, std::move(mat));
    return o;
}

// The stacks are children of the character, so their positions are in its own space and turn with
// its yaw. Five bricks sit at heights 0.55 to 1.47; two bombs at 0.62 and 1.04. Holding at least
// one bomb also switches the animator to its carrying pose.
void AddCharacter(engine::Scene& scene, Vector3 at, float yaw, Color body, int bricks, int bombs,
                  const std::shared_ptr<Material>& brick, const std::shared_ptr<Material>& bomb)
{
    auto mat = Mat("Character", body, 0.5f);
    mat->accentColor = {0.96f, 0.98f, 1.0f, 1.0f};
    engine::SceneObject& c = scene.CreateObject("Character");
    c.GetTransform().SetLocalPosition(at);
    c.GetTransform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    auto& animator = c.AddComponent<engine::Animator>();
    animator.SetBool(engine::StringHash("Carry"), bombs > 0);
    c.AddComponent<engine::CharacterRig>(mat);
    // Stacks ride with the character: bricks on the back, bombs held in front.
    for (int i = 0; i < bricks; ++i)
    {
        engine::SceneObject& b = scene.CreateObject("Brick", &c.GetTransform());
        b.GetTransform().SetLocalPosition({0, 0.55f + 0.23f * static_cast<float>(i), -0.48f});
        b.AddComponent<MeshRenderer>(MeshId::Brick, brick);
    }
    for (int i = 0; i < bombs; ++i)
    {
        engine::SceneObject& b = scene.CreateObject("Bomb", &c.GetTransform());
        b.GetTransform().SetLocalPosition({0, 0.62f + 0.42f * static_cast<float>(i), 0.55f});
        b.GetTransform().SetLocalScale(Vector3{0.7f, 0.7f, 0.7f});
        b.AddComponent<MeshRenderer>(MeshId::Bomb, bomb);
    }
}
} // namespace

namespace
{
// The two halves of the field over a deep floor, with holes and cracked tiles near the front
// when asked for; returns the blue tile's material.
std::shared_ptr<Material> BuildDemoField(engine::Scene& scene, const DemoSceneOptions& options)
{
    auto blueTile = Mat("BlueTile", {0.36f, 0.64f, 1.0f, 1.0f}, 0.3f);
    blueTile->checker = 0.55f;
    auto redTile = Mat("RedTile", {1.0f, 0.46f, 0.42f, 1.0f}, 0.3f);
    redTile->checker = 0.55f;
    // A copy of the material, not of the pointer: setting damage on the shared one would crack the
    // whole blue half.
    auto blueCracked = std::make_shared<Material>(*blueTile);
    blueCracked->damage = 0.6f;
    auto redCracked = std::make_shared<Material>(*redTile);
    redCracked->damage = 0.9f;

    const int n = options.side;
    // The deep floor seen through holes, so a missing tile reads as a pit, not as sky.
    Place(scene, "Abyss", MeshId::Plane, Mat("Abyss", {0.16f, 0.22f, 0.42f, 1.0f}, 0.0f), {0, -3.0f, 0},
          Vector3{static_cast<float>(n) * 3.0f, 1, static_cast<float>(n) * 3.0f})
        .GetComponent<MeshRenderer>()
        ->SetCastShadows(false);
    // Centres the board on the origin with tiles one unit apart: for a side of 50, half is 24.5
    // and tile centres run from -24.5 to 24.5.
    const float half = static_cast<float>(n) * 0.5f - 0.5f;
    for (int z = 0; z < n; ++z)
    {
        for (int x = 0; x < n; ++x)
        {
            // Integer division gives the red side the extra row when the side is odd: with 5, rows
            // 0 and 1 are blue and 2 to 4 red.
            const bool red = z >= n / 2;
            // A hash of the cell, in unsigned arithmetic so that overflow wraps. It makes the
            // damage look scattered yet stay the same from run to run, as screenshots need.
            const unsigned h =
                (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(z) * 19349663u);
            // Holes stay within three rows of the middle. For a side of 50, cell x 0, z 28 hashes
            // to 541790564, a multiple of 7, and is left out.
            if (options.holes && std::abs(z - n / 2) <= 3 && (h % 7 == 0))
            {
                continue; // a destroyed tile waiting for bricks
            }
            auto mat = red ? redTile : blueTile;
            // Cracks reach two rows further than holes. Cell x 0, z 22 hashes to 425692586, which
            // leaves 1 when divided by 5, so it gets the cracked blue material.
            if (options.holes && std::abs(z - n / 2) <= 5 && (h % 5 == 1))
            {
                mat = red ? redCracked : blueCracked;
            }
            Place(scene, "Tile", MeshId::Tile, mat,
                  {static_cast<float>(x) - half, 0, static_cast<float>(z) - half});
        }
    }
    return blueTile;
}

// Collection areas: a ring with a pile in it.
void BuildDemoAreas(engine::Scene& scene, const std::shared_ptr<Material>& brick,
                    const std::shared_ptr<Material>& bomb)
{
    auto ringBlue = Mat("AreaBlue", {1.0f, 1.0f, 1.0f, 0.85f});
    ringBlue->blend = engine::BlendMode::Transparent;
    const Vector3 brickArea{-4.5f, 0.01f, -6.0f};
    Place(scene, "BrickArea", MeshId::Ring, ringBlue, brickArea, {2.6f, 1, 2.6f});
    for (int i = 0; i < 6; ++i)
    {
        // Steps of 1.05 radians, about 60 degrees, so six bricks close the circle; odd ones sit
        // one layer higher.
        const float a = static_cast<float>(i) * 1.05f;
        Place(scene, "Brick", MeshId::Brick, brick,
              brickArea + Vector3{std::cos(a) * 0.55f, 0.12f + 0.23f * static_cast<float>(i % 2),
                                  std::sin(a) * 0.55f},
              Vector3::One(), Quaternion::Euler(0, a * 57.0f, 0));
    }
    const Vector3 bombArea{2.0f, 0.01f, -6.5f};
    Place(scene, "BombArea", MeshId::Ring, ringBlue, bombArea, {2.6f, 1, 2.6f});
    for (int i = 0; i < 3; ++i)
    {
        // 2.1 radians is about 120 degrees, a third of the circle for each bomb.
        const float a = static_cast<float>(i) * 2.1f;
        Place(scene, "Bomb", MeshId::Bomb, bomb,
              bombArea + Vector3{std::cos(a) * 0.5f, 0, std::sin(a) * 0.5f});
    }
}

// A dropped bomb on the red side with its fuse burning, sparks round it.
void BuildDemoLitBomb(engine::Scene& scene, const std::shared_ptr<Material>& bomb)
{
    engine::SceneObject& lit = Place(scene, "LitBomb", MeshId::Bomb, bomb, {0.5f, 0, 1.5f});
    lit.GetComponent<MeshRenderer>()->SetFlash(0.9f);
    auto spark = Mat("Spark", {1.0f, 0.8f, 0.35f, 0.9f});
    spark->blend = engine::BlendMode::Additive;
    spark->emission = {0.6f, 0.35f, 0.1f, 1.0f};
    for (int i = 0; i < 10; ++i)
    {
        // Ten steps of 0.63 radians go once round the bomb. Radius and size repeat every three
        // sparks and height every four, which hides the regular spacing.
        const float a = static_cast<float>(i) * 0.63f;
        const float r = 0.25f + 0.05f * static_cast<float>(i % 3);
        engine::SceneObject& s =
            Place(scene, "Spark", MeshId::Particle, spark,
                  {0.5f + std::cos(a) * r, 0.78f + 0.06f * static_cast<float>(i % 4), 1.5f + std::sin(a) * r},
                  Vector3::One() * (0.12f + 0.03f * static_cast<float>(i % 3)));
        // The spark's angle doubles as its phase, so the bob runs round the ring as a wave.
        s.AddComponent<DemoBob>().phase = a;
    }
}
} // namespace

void BuildDemoScene(engine::Scene& scene, const DemoSceneOptions& options)
{
    engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetLocalRotation(Quaternion::Euler(52.0f, -32.0f, 0.0f));
    sun.AddComponent<engine::DirectionalLight>();
    const std::shared_ptr<Material> blueTile = BuildDemoField(scene, options);
    // Without decorations the scene is just the sun, the deep floor and the tiles.
    if (!options.decorations)
    {
        return;
    }
    auto brick = Mat("Brick", {0.95f, 0.55f, 0.26f, 1.0f}, 0.2f);
    auto bomb = Mat("Bomb", {0.2f, 0.2f, 0.3f, 1.0f}, 0.8f);
    bomb->accentColor = {1.0f, 0.78f, 0.25f, 1.0f};
    // The blue character is created before the red one because BuildDemoUi gives the player's
    // controls to the first object named Character that it finds.
    AddCharacter(scene, {-1.5f, 0, -3.0f}, 160.0f, {0.16f, 0.42f, 1.0f, 1.0f}, 5, 0, brick, bomb);
    AddCharacter(scene, {2.5f, 0, 3.5f}, 215.0f, {1.0f, 0.3f, 0.26f, 1.0f}, 2, 2, brick, bomb);
    BuildDemoAreas(scene, brick, bomb);
    BuildDemoLitBomb(scene, bomb);
    // A loose tile falling into a hole.
    Place(scene, "FallingTile", MeshId::Tile, blueTile, {-3.0f, -0.9f, -1.0f}, Vector3::One(),
          Quaternion::Euler(25.0f, 10.0f, 15.0f));
}

engine::RenderView DemoBattleView(float aspect)
{
    const Vector3 focus{0.0f, 0.0f, -0.5f};
    engine::RenderView v = engine::RenderView::LookAt(focus + Vector3{0, 13.0f, -9.5f},
                                                      focus + Vector3{0, 0, 1.0f}, 50.0f, aspect);
    return v;
}

// Distances grow with the side so the board keeps its size in the picture. For 50, the camera
// stands at height 62.5 and 47.5 back, and fog runs from 100 to 200; the far corners are about 99
// away, just short of the fog.
engine::RenderView DemoOverviewView(float aspect, int side)
{
    const float s = static_cast<float>(side);
    engine::RenderView v =
        engine::RenderView::LookAt({0, s * 1.25f, -s * 0.95f}, {0, 0, 0}, 45.0f, aspect, 1.0f, s * 4.0f);
    v.fogStart = s * 2.0f;
    v.fogEnd = s * 4.0f;
    return v;
}

} // namespace app
