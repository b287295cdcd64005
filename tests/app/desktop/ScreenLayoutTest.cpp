// Every screen of the shipped game at every window shape: the interactable widgets shown lie
// inside the window and overlap no other interactable, and every label shown fits its box at
// its own size (so the painter never shrinks or clips it) and lies under no interactable but
// its own. The screens are reached as a
// player reaches them (the menus pressed, a battle started), the popups shown over their
// screens; the guides' words and both forms of the pause menu are tried on their lines.
#include "tests/game/GameFixture.h"

#include "app/desktop/UiPainter.h"
#include "engine/text/FontAtlas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/tutorial/BattleGuideWords.h"
#include "game/tutorial/TutorialManagerMainMenu.h"
#include "game/tutorial/TutorialUI.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/SplashScreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using engine::Rect;
using namespace GameFlow;

// One parameter of the suite, a window size in pixels. It stays a plain aggregate so that the
// brace lists at the end of the file can fill it as width, then height.
struct WindowSize
{
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowSize; without it a failing parameter would be printed as raw bytes.
void PrintTo(const WindowSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

std::string Describe(const Rect& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// On each axis the overlap is the nearer far edge minus the farther near edge, which is zero for
// touching boxes and negative for separate ones. Both must be positive before they are multiplied,
// or two boxes apart on both axes would yield a positive area. Example: (0, 0, 100 x 50) and (90,
// 40, 100 x 50) give w = 100 - 90 = 10 and h = 50 - 40 = 10, so 100.
float OverlapArea(const Rect& a, const Rect& b)
{
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

class ScreenLayout : public gbtest::GameFixture, public ::testing::WithParamInterface<WindowSize>
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the checks that
        // dereference m_Font run only once the font is loaded.
        auto path = engine::FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
        ASSERT_TRUE(path.IsOk()) << path.Error();
        auto loaded = engine::FontAtlas::Load(path.Value());
        ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
        m_Font = std::move(loaded.Value());
        BootGame();
        engine::Display::Of(World()).SetSize(GetParam().width, GetParam().height);
    }

    // The checks on the screen shown (an overlay alone: the screen under it is dimmed and out
    // of reach).
    void Check(const std::string& what)
    {
        // This ASSERT returns from Check alone, so after a missing view the calling test still
        // goes on to its next step.
        const View* view = Ui().CurrentView();
        ASSERT_NE(view, nullptr) << what;
        std::vector<const engine::Selectable*> shown;
        std::vector<const engine::TextLabel*> labels;
        // Walk judges each element on its own (text fit, window edges) and fills both lists; the
        // loops below only compare pairs.
        Walk(view->GetSceneObject(), what, shown, labels);
        for (const engine::TextLabel* label : labels)
        {
            for (const engine::Selectable* s : shown)
            {
                const engine::Transform& at = label->GetSceneObject().GetTransform();
                // m_PointingGuide is null until the main menu step sets it, and the second
                // exemption does not apply before that.
                if (at.IsChildOf(s->GetSceneObject().GetTransform()) ||
                    (m_PointingGuide && at.IsChildOf(m_PointingGuide->GetTransform())))
                {
                    continue; // a widget's own label, or the guide's hint laid on the card it points at
                }
                const Rect a = RectOf(*label);
                const Rect b = RectOf(*s);
                // The tolerance is an area, not a distance: along an edge 90 pixels long, a strip
                // 0.01 wide (0.9) passes and one 0.02 wide (1.8) fails.
                EXPECT_LE(OverlapArea(a, b), 1.0f)
                    << what << ": label " << label->GetSceneObject().GetName() << " \"" << label->GetText()
                    << "\" " << Describe(a) << " lies under " << s->GetSceneObject().GetName() << " "
                    << Describe(b);
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            // Starting at i + 1 compares each pair once and no widget with itself. Nesting earns
            // no exemption here, unlike for labels: an interactable inside another one is
            // reported.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
            {
                const Rect a = RectOf(*shown[i]);
                const Rect b = RectOf(*shown[j]);
                EXPECT_LE(OverlapArea(a, b), 1.0f)
                    << what << ": " << shown[i]->GetSceneObject().GetName() << " " << Describe(a)
                    << " overlaps " << shown[j]->GetSceneObject().GetName() << " " << Describe(b);
            }
        }
    }

    // Each text in `texts` tried on `label`, which must fit them all.
    void CheckTexts(engine::TextLabel& label, const std::vector<std::string>& texts, const std::string& what)
    {
        // The label's own text is put back at the end, so later checks see the game's words.
        // CheckLabel only uses EXPECT and never leaves this function early, so a text that does
        // not fit cannot prevent that.
        const std::string kept = label.GetText();
        for (const std::string& text : texts)
        {
            label.SetText(text);
            // Only the fit and the window edges are tried here, not overlaps with widgets, and the
            // label may be hidden at the time because CheckLabel does not ask whether it is
            // active.
            CheckLabel(label, what);
        }
        label.SetText(kept);
    }

    // Leaves T on screen, so a caller that needs the screen underneath has to go back itself.
    // Check reads the current view, hence T must have become that view within the two frames
    // stepped here.
    template <typename T>
    T& ShowOver(const std::string& what)
    {
        Ui().Show<T>(true);
        Step(2);
        Check(what);
        return *Ui().GetView<T>();
    }

private:
    static Rect RectOf(const engine::Component& c)
    {
        return c.GetComponent<engine::RectTransform>()->GetScreenRect();
    }

    void ExpectInside(const Rect& r, const std::string& what) const
    {
        const float w = static_cast<float>(GetParam().width);
        const float h = static_cast<float>(GetParam().height);
        // Half a pixel absorbs rounding in the layout: in a 540 wide window a right edge at 540.4
        // passes and one at 540.6 fails.
        constexpr float kSlack = 0.5f;
        EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= w + kSlack &&
                    r.y + r.height <= h + kSlack)
            << what << " " << Describe(r) << " leaves the " << w << " x " << h << " window";
    }

    void CheckLabel(const engine::TextLabel& label, const std::string& what)
    {
        // An empty label has nothing to clip, so neither its box size nor its place in the window
        // matters.
        if (label.GetText().empty())
        {
            return;
        }
        const auto* rect = label.GetComponent<engine::RectTransform>();
        const engine::Vector2 box = rect->GetSize();
        const app::LabelExtent need = app::UiPainter::Measure(*m_Font, label, box.x);
        const std::string name =
            what + ": label " + label.GetSceneObject().GetName() + " \"" + label.GetText() + "\"";
        EXPECT_LE(need.width, box.x + 0.5f)
            << name << " is " << need.width << " wide in a box " << box.x << " wide";
        EXPECT_LE(need.height, box.y + 0.5f) << name << " is " << need.height << " tall (" << need.lines
                                             << " lines) in a box " << box.y << " tall";
        ExpectInside(rect->GetScreenRect(), name);
    }

    // Depth first from the view's root. An inactive object ends the walk for its whole subtree, so
    // hidden panels are neither checked nor counted as overlapping.
    void Walk(const engine::SceneObject& object, const std::string& what,
              std::vector<const engine::Selectable*>& shown, std::vector<const engine::TextLabel*>& labels)
    {
        if (!object.IsActiveInHierarchy())
        {
            return;
        }
        if (const auto* label = object.GetComponent<engine::TextLabel>())
        {
            CheckLabel(*label, what);
            if (!label->GetText().empty())
            {
                labels.push_back(label);
            }
        }
        // A disabled or non-interactable widget is left out of the list, so labels and other
        // widgets may share its area without a failure.
        if (const auto* s = object.GetComponent<engine::Selectable>();
            s && s->IsActiveAndEnabled() && s->IsInteractable())
        {
            ExpectInside(RectOf(*s), what + ": " + object.GetName());
            shown.push_back(s);
        }
        for (const engine::Transform* child : object.GetTransform().GetChildren())
        {
            Walk(child->GetSceneObject(), what, shown, labels);
        }
    }

    std::unique_ptr<engine::FontAtlas> m_Font;

protected:
    const engine::SceneObject* m_PointingGuide = nullptr; ///< the upgrade guide, when shown
};

// One test walks the whole route because each screen is reached from the one before. The waits are
// ASSERTs since the views they wait for are dereferenced right after.
TEST_P(ScreenLayout, EveryScreenFitsTheWindow)
{
    ASSERT_TRUE(WaitFor<SplashScreen>(30));
    Check("splash");
    ASSERT_TRUE(WaitFor<MainMenu>());
    MainMenu& menu = *Current<MainMenu>();
    // The upgrade guide shows after the first win; here it is shown for the look.
    if (auto* guide = menu.GetComponent<TutorialManagerMainMenu>(); guide && guide->m_UpgradeTutorialGO)
    {
        // Both objects are switched on before Check, whose walk skips inactive ones, and the guide
        // is remembered so that its hint may lie on the card.
        guide->m_UpgradeTutorialGO->SetActive(true);
        guide->m_TapTutorialGOList.front()->SetActive(true);
        m_PointingGuide = guide->m_UpgradeTutorialGO.Get();
    }
    Check("main menu");
    ShowOver<SettingsMenu>("settings");
    Ui().GoBack();
    ShowOver<ShopView>("shop");
    Ui().GoBack();
    ShowOver<QuitConfirm>("quit confirmation");
    Ui().GoBack();
    // The popups have each been closed again, and this frame lets the last closing take effect
    // before the start button of the menu is pressed.
    Step();

    ASSERT_TRUE(Press(menu.m_StartButton));
    ASSERT_TRUE(WaitFor<LevelSelectionScreen>());
    Step();
    Check("level select");
    ASSERT_TRUE(Press(Current<LevelSelectionScreen>()->Buttons().at(0)));
    ASSERT_TRUE(WaitFor<Hud>());
    Step(5);
    Hud& hud = *Current<Hud>();
    // The stick has to be active here, or the walk in the next check would pass it by.
    ASSERT_TRUE(hud.m_Joystick && hud.m_Joystick->IsActiveSelf()) << "the stick shows after presses";
    Check("battle");
    // AllWords is called twice, so both calls must refer to the same container for the two
    // iterators to form a range.
    std::vector<std::string> guideWords(BattleGuideWords::AllWords().begin(),
                                        BattleGuideWords::AllWords().end());
    CheckTexts(*hud.m_GuideText, guideWords, "battle guide");
    // The hint is optional: a HUD without one skips this step.
    if (auto* hint = hud.GetSceneObject().GetComponentInChildren<TutorialUI>(true); hint && hint->m_HintText)
    {
        CheckTexts(*hint->m_HintText,
                   {TutorialUI::TextFor(engine::InputDevice::Pointer),
                    TutorialUI::TextFor(engine::InputDevice::Keyboard),
                    TutorialUI::TextFor(engine::InputDevice::Gamepad)},
                   "movement hint");
    }

    ASSERT_TRUE(Press(hud.m_PauseButton));
    ASSERT_TRUE(WaitFor<PauseMenu>(30));
    PauseMenu& pause = *Current<PauseMenu>();
    Check("pause");
    // Check has just measured the menu as it opens. The words of its question about leaving are
    // tried in the same labels, without pressing through to that form.
    CheckTexts(*pause.m_TitleText, {PauseMenu::kLeaveTitle}, "pause asking to leave");
    CheckTexts(*pause.m_ContinueText, {PauseMenu::kKeepPlayingLabel}, "pause asking to leave");
    CheckTexts(*pause.m_QuitText, {PauseMenu::kLeaveLabel}, "pause asking to leave");

    ShowOver<LevelCompleteScreen>("level complete");
    ShowOver<GameoverScreen>("game over");
}

// Each size runs the full walk as a test of its own. The shapes go from 300 x 1200, four times as
// tall as wide, through the square to 2560 x 1080, about 2.4 times as wide as tall.
INSTANTIATE_TEST_SUITE_P(Ui, ScreenLayout,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720},
                                           WindowSize{1920, 1080}, WindowSize{720, 405}, WindowSize{640, 360},
                                           WindowSize{1080, 2400}, WindowSize{3840, 2160},
                                           WindowSize{1024, 768}, WindowSize{768, 1024},
                                           WindowSize{1080, 2520}, WindowSize{2560, 1080},
                                           WindowSize{1000, 1000}, WindowSize{300, 1200}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs them unique, so a size listed twice would clash.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
