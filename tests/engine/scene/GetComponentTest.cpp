#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

struct IDamage
{
    virtual ~IDamage() = default;
    virtual int Damage() const = 0;
};
struct ISide
{
    virtual ~ISide() = default;
    int side = 7;
};

class Plain : public engine::Component
{
};
class Armour : public engine::Component, public IDamage
{
public:
    int Damage() const override { return 3; }
};
// An interface first: the Component part and the interface parts sit at different offsets.
class Knight : public ISide, public Armour
{
public:
    int Damage() const override { return 9; }
};

// Lookups by concrete type, base class and interface give the same objects as a cast would,
// with every pair answered from the world's table after its first cast, for objects made
// before and after the first lookup alike.
TEST(GetComponent, FindsClassesBasesAndInterfacesAtTheirOwnOffsets)
{
    engine::testing::Harness h;
    engine::SceneObject& a = h.GetScene().CreateObject("a");
    Plain& plain = a.AddComponent<Plain>();
    Knight& knight = a.AddComponent<Knight>();
    for (int round = 0; round < 2; ++round)
    {
        engine::SceneObject& b = h.GetScene().CreateObject("b");
        Armour& armour = b.AddComponent<Armour>();
        EXPECT_EQ(a.GetComponent<Plain>(), &plain);
        EXPECT_EQ(a.GetComponent<Knight>(), &knight);
        EXPECT_EQ(a.GetComponent<Armour>(), static_cast<Armour*>(&knight));
        EXPECT_EQ(a.GetComponent<IDamage>(), static_cast<IDamage*>(static_cast<Armour*>(&knight)));
        EXPECT_EQ(a.GetComponent<IDamage>()->Damage(), 9);
        EXPECT_EQ(a.GetComponent<const ISide>()->side, 7);
        EXPECT_EQ(b.GetComponent<Armour>(), &armour);
        EXPECT_EQ(b.GetComponent<IDamage>()->Damage(), 3);
        EXPECT_EQ(b.GetComponent<Knight>(), nullptr);
        EXPECT_EQ(b.GetComponent<ISide>(), nullptr);
        std::vector<IDamage*> all;
        a.GetComponents<IDamage>(all);
        b.GetComponents<IDamage>(all);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1]->Damage(), 3);
    }
}

} // namespace
