/*
 * Drives a screen manager through showing views, stacking an overlay and going back. The fixture
 * puts three views under one root, each beside a counter of enables, then adds the manager to that
 * root. Tests call Show and GoBack, then compare the current view, the covered view, the history
 * size and what is shown. The counters tell a screen that was left alone from one that was hidden
 * and shown again.
 */
#include "game/ui/UIManager.h"

#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{

using engine::testing::Harness;
using GameFlow::UIManager;
using GameFlow::View;

class MenuView : public View
{
};
class OtherView : public View
{
};
class PopupView : public View
{
public:
    bool IsOverlay() const override { return true; }
};
// Counts how often its screen was enabled (a screen subscribes to its buttons there).
class EnableCounter : public engine::Component
{
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class UiManagerFixture : public ::testing::Test
{
protected:
    // Parents the view to the root, since a view outside it is not found by the manager. The
    // counter goes on the same object because Enables looks for it there and dereferences it
    // without a check.
    template <typename T>
    T& AddView(const char* name)
    {
        engine::SceneObject& object = m_Harness.GetScene().CreateObject(name, &m_Root.GetTransform());
        object.AddComponent<EnableCounter>();
        return object.AddComponent<T>();
    }
    static int Enables(const View& view) { return view.GetComponent<EnableCounter>()->enables; }

    // Members initialise in declaration order: the harness first, then the root from its scene,
    // the views under that root, and the manager last. Moving one up would use a reference that is
    // not bound yet.
    Harness m_Harness;
    engine::SceneObject& m_Root = m_Harness.GetScene().CreateObject("UIRoot");
    MenuView& m_Menu = AddView<MenuView>("Menu");
    OtherView& m_Other = AddView<OtherView>("Other");
    PopupView& m_Popup = AddView<PopupView>("Popup");
    UIManager& m_Manager = [this]() -> UIManager&
    {
        auto& manager = m_Root.AddComponent<UIManager>();
        manager.m_Root = &m_Root;
        return manager;
    }();
};

TEST_F(UiManagerFixture, StartCollectsEveryViewAndHidesThem)
{
    m_Harness.Step();
    EXPECT_EQ(m_Manager.Views().size(), 3u);
    EXPECT_FALSE(m_Menu.IsShown());
    EXPECT_FALSE(m_Other.IsShown());
    EXPECT_EQ(m_Manager.CurrentView(), nullptr);
    EXPECT_EQ(m_Manager.GetView<OtherView>(), &m_Other);
}

TEST_F(UiManagerFixture, GoBackReturnsWithoutRememberingTheScreenItLeaves)
{
    m_Manager.Show<MenuView>(true);
    m_Manager.Show<OtherView>(true);
    EXPECT_FALSE(m_Menu.IsShown());
    // Menu was shown with nothing current, so it pushed nothing; showing Other pushed Menu, which
    // gives 1.
    EXPECT_EQ(m_Manager.HistorySize(), 1u);
    m_Manager.GoBack();
    EXPECT_EQ(m_Manager.CurrentView(), &m_Menu);
    EXPECT_TRUE(m_Menu.IsShown());
    EXPECT_FALSE(m_Other.IsShown());
    EXPECT_EQ(m_Manager.HistorySize(), 0u);
    // Had the first GoBack pushed Other, this call would return to it instead of staying on Menu.
    m_Manager.GoBack();
    EXPECT_EQ(m_Manager.CurrentView(), &m_Menu) << "an empty history changes nothing";
}

TEST_F(UiManagerFixture, ShowingTheCurrentScreenAgainRemembersItAndShowsItAfresh)
{
    m_Manager.Show<MenuView>(true);
    // Taken as a baseline so that enables from the object's creation do not count.
    const int before = Enables(m_Menu);
    m_Manager.Show<MenuView>(true);
    EXPECT_EQ(m_Manager.HistorySize(), 1u);
    EXPECT_TRUE(m_Menu.IsShown());
    EXPECT_EQ(Enables(m_Menu), before + 1) << "hidden and shown again";
}

TEST_F(UiManagerFixture, AnOverlayLeavesTheScreenBelowAsItWas)
{
    m_Manager.Show<MenuView>(true);
    const int before = Enables(m_Menu);
    m_Manager.Show<PopupView>(true);
    EXPECT_TRUE(m_Menu.IsShown()) << "still drawn under the popup";
    EXPECT_EQ(m_Manager.CurrentView(), &m_Popup);
    EXPECT_EQ(m_Manager.CoveredView(), &m_Menu);

    m_Manager.Show<MenuView>(true); // back to the screen below: nothing under it restarts
    EXPECT_FALSE(m_Popup.IsShown());
    EXPECT_TRUE(m_Menu.IsShown());
    // An unchanged count proves Menu was not switched off and on in between, which IsShown alone
    // could not tell.
    EXPECT_EQ(Enables(m_Menu), before);
    EXPECT_EQ(m_Manager.CoveredView(), nullptr);
}

TEST_F(UiManagerFixture, LeavingAnOverlayForAnotherScreenHidesTheScreenBelowToo)
{
    m_Manager.Show<MenuView>(true);
    m_Manager.Show<PopupView>(true);
    // Two views are up here, the popup and Menu beneath it, and both have to go.
    m_Manager.Show<OtherView>(true);
    EXPECT_FALSE(m_Popup.IsShown());
    EXPECT_FALSE(m_Menu.IsShown());
    EXPECT_TRUE(m_Other.IsShown());
}

TEST_F(UiManagerFixture, GoingBackFromAnOverlayUncoversTheScreen)
{
    m_Manager.Show<MenuView>(true);
    m_Manager.Show<PopupView>(true);
    m_Manager.GoBack();
    EXPECT_EQ(m_Manager.CurrentView(), &m_Menu);
    EXPECT_FALSE(m_Popup.IsShown());
    EXPECT_EQ(m_Manager.HistorySize(), 0u);
}

TEST_F(UiManagerFixture, AScreenTypeNotUnderTheRootIsNeitherShownNorFound)
{
    class Missing : public View
    {
    };
    m_Manager.Show<MenuView>(true);
    m_Manager.Show<Missing>(true);
    EXPECT_EQ(m_Manager.CurrentView(), &m_Menu);
    EXPECT_EQ(m_Manager.GetView<Missing>(), nullptr);
}

TEST_F(UiManagerFixture, ADestroyedScreenIsSkippedByGoBack)
{
    m_Manager.Show<MenuView>(true);
    m_Manager.Show<OtherView>(true);
    m_Manager.Show<PopupView>(true);
    // The history now holds Menu and then Other, with the popup current. Other is the newest
    // entry, so GoBack has to pass over it to reach Menu.
    m_Harness.GetWorld().Destroy(m_Other.GetSceneObject());
    m_Harness.Step();
    m_Manager.GoBack();
    EXPECT_EQ(m_Manager.CurrentView(), &m_Menu);
}

} // namespace
