#include "app/desktop/UiPainter.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Display.h"
#include "engine/testing/Harness.h"
#include "engine/text/FontAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace
{

using namespace engine;

// A 540×960 display with a canvas at scale 0.5 holding a screen with a button, a half-filled
// bar and a label.
class UiPainterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto path = FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
        ASSERT_TRUE(path.IsOk()) << path.Error();
        auto loaded = FontAtlas::Load(path.Value());
        ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
        font = std::move(loaded.Value());
        painter = std::make_unique<app::UiPainter>(*font);

        World& world = harness.GetWorld();
        Display::Of(world).SetSize(540, 960);
        Scene& scene = harness.GetScene();
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<engine::Canvas>();
        screenObj = &Element(root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        screen = &screenObj->AddComponent<UiScreen>();
        buttonObj = &Element(*screenObj, {0.5f, 0.5f}, {0, 0}, {400, 200});
        buttonObj->AddComponent<engine::Image>().SetImage("Panel");
        buttonObj->AddComponent<Button>();
        SceneObject& bar = Element(*screenObj, {0.0f, 1.0f}, {400, -100}, {800, 100});
        auto& fill = bar.AddComponent<engine::Image>();
        fill.SetFillMethod(ImageFillMethod::Horizontal);
        fill.SetFillAmount(0.25f);
        SceneObject& text = Element(*buttonObj, {0.5f, 0.5f}, {0, 0}, {400, 200});
        text.AddComponent<TextLabel>().SetText("GO");
        PaintAt(0.0f); // the screen appears at time 0
    }

    SceneObject& Element(SceneObject& parent, Vector2 anchor, Vector2 pos, Vector2 size)
    {
        SceneObject& o = harness.GetScene().CreateObject("Element", &parent.GetTransform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return o;
    }

    // Paints at `now`; returns the quads.
    const std::vector<CanvasVertex>& PaintAt(float now)
    {
        UiSystem::Of(harness.GetWorld()).BuildDrawList(items);
        canvas.Begin(540, 960);
        painter->Paint(items, canvas, now);
        return canvas.Vertices();
    }

    // Horizontal extent of the quads whose colour alpha is opaque and mode is a box.
    static std::pair<float, float> Span(const std::vector<CanvasVertex>& v, std::size_t firstQuad)
    {
        float lo = 1e9f;
        float hi = -1e9f;
        for (std::size_t i = firstQuad * 4; i < firstQuad * 4 + 4; ++i)
        {
            lo = std::min(lo, v[i].x);
            hi = std::max(hi, v[i].x);
        }
        return {lo, hi};
    }

    engine::testing::Harness harness;
    std::unique_ptr<FontAtlas> font;
    std::unique_ptr<app::UiPainter> painter;
    std::vector<UiDrawItem> items;
    Canvas2D canvas;
    SceneObject* screenObj = nullptr;
    SceneObject* buttonObj = nullptr;
    UiScreen* screen = nullptr;
};

TEST_F(UiPainterFixture, NewScreenFadesInThenShowsEverything)
{
    EXPECT_TRUE(PaintAt(0.0f).empty()) << "a screen that just appeared starts transparent";
    const std::size_t halfway = PaintAt(app::UiPainter::kTransitionSeconds * 0.5f).size();
    EXPECT_GT(halfway, 0u);
    const auto& full = PaintAt(10.0f);
    // Panel: shadow + body; bar: one quad; label: two glyphs (each maybe outlined in one quad).
    EXPECT_EQ(full.size() / 4, 2u + 1u + 2u);
    std::size_t opaque = 0;
    for (const CanvasVertex& v : full)
    {
        opaque += v.color[3] == 255 ? 1 : 0;
    }
    EXPECT_GT(opaque, 0u);
    // Hidden and shown again: the transition starts over.
    screen->Hide();
    PaintAt(11.0f);
    screen->Show();
    EXPECT_TRUE(PaintAt(12.0f).empty());
}

TEST_F(UiPainterFixture, HorizontalFillCutsTheBar)
{
    const auto& v = PaintAt(10.0f);
    // The bar comes after the panel (shadow, body) and its label (two glyphs).
    const auto [lo, hi] = Span(v, 4);
    EXPECT_NEAR(hi - lo, 800 * 0.5f * 0.25f + 2.0f, 1.0f);
}

TEST_F(UiPainterFixture, PressedButtonAndItsLabelShrink)
{
    const auto before = Span(PaintAt(10.0f), 1);
    const auto labelBefore = Span(canvas.Vertices(), 2);
    auto& input = InputSystem::Of(harness.GetWorld());
    input.PointerDown(1, {270, 480});
    harness.Step();
    ASSERT_TRUE(buttonObj->GetComponent<Button>()->IsPressed());
    const auto after = Span(PaintAt(10.5f), 1);
    const auto labelAfter = Span(canvas.Vertices(), 2);
    EXPECT_LT(after.second - after.first, before.second - before.first);
    EXPECT_GT(labelAfter.first, labelBefore.first) << "the label moves in with its button";
    input.PointerUp(1, {270, 480});
    harness.Step();
}

// A one-line label longer than its box shrinks to the box's width instead of running over its
// neighbours; a label allowed to wrap keeps its size.
TEST_F(UiPainterFixture, LongSingleLineLabelShrinksToItsBox)
{
    auto* label = buttonObj->GetComponentInChildren<TextLabel>();
    ASSERT_NE(label, nullptr);
    label->SetText("CAPACITY");
    label->SetFontSize(60);
    const float boxPixels = 400 * 0.5f;
    ASSERT_GT(font->MeasureWidth("CAPACITY", 60 * 0.5f * 1.6f), boxPixels * 1.1f)
        << "the case needs a long line";
    label->SetFontSize(60 * 1.6f);
    auto textSpan = [](const std::vector<CanvasVertex>& v)
    {
        float lo = 1e9f;
        float hi = -1e9f;
        for (const CanvasVertex& c : v)
        {
            if (c.mode[0] == 1.0f)
            {
                lo = std::min(lo, c.x);
                hi = std::max(hi, c.x);
            }
        }
        return hi - lo;
    };
    // Glyph quads carry a few pixels of distance-field margin beyond the letters.
    const float margin = 12.0f;
    EXPECT_LE(textSpan(PaintAt(10.0f)), boxPixels + margin);
    label->SetWrap(true);
    EXPECT_GT(textSpan(PaintAt(10.0f)), boxPixels * 1.1f + margin)
        << "a wrapped label is laid out at its size";
}

} // namespace
