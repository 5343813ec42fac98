// Rectangle maths, canvas scaling, safe area and layout groups.
#include <cmath>

#include "UITestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIQuery.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Compares the four fields one by one, so a failure names the coordinate or extent that is off.
// The tolerance absorbs float rounding from anchor and pivot arithmetic.
void ExpectRect(const UIRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

// Pins down the basic formula: a rectangle's size is its anchor span plus the size delta, and its
// pivot sits at the anchor reference point plus the anchored position. The y axis points up, so
// the screen's top edge is y = 1080.
TEST_F(UITest, AnchorsAndPivotsPlaceRectanglesInTheParent) {
    struct Case {
        const char* name;
        // size is a size delta, not a final size: it equals the final size only where both anchors
        // meet, and a negative value insets a stretched rectangle.
        glm::vec2 aMin, aMax, pivot, pos, size;
        UIRect screen;  // expected screen rectangle on a 1920x1080 canvas
    };
    // Top right corner: the anchor point is (1920, 1080), the offset puts the pivot at (1900,
    // 1070), and a 300x80 box hanging from that corner starts at (1600, 990). Stretched: 1920 - 40
    // = 1880 and 1080 - 100 = 980, with the insets split evenly by the centred pivot into 20 and
    // 50.
    const Case cases[] = {
        {"centre fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {300, 80}, {1600, 990, 300, 80}},
        {"bottom left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1880, 980}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960, 1920, 120}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = UIBuild::CreateElement(*canvas, c.name);
        rt.SetAnchors(c.aMin, c.aMax).SetPivot(c.pivot).SetAnchoredPosition(c.pos).SetSizeDelta(c.size);
        ExpectRect(rt.ScreenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    }
}

// Stretch takes left, bottom, right and top insets, so the size is 1920 - 10 - 30 = 1880 by 1080 -
// 20 - 40 = 1020. The upper offset is measured from the upper anchor, which is why a top inset of
// 40 reads back as -40.
TEST_F(UITest, OffsetsStretchAndSetSizeKeepTheOtherValuesConsistent) {
    GameObject* canvas = MakeCanvas();
    RectTransform& rt = UIBuild::CreateElement(*canvas, "Panel");
    rt.Stretch(10, 20, 30, 40);
    ExpectRect(rt.ScreenRect(), 10, 20, 1880, 1020);
    EXPECT_NEAR(rt.OffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt.OffsetMax().y, -40, 1e-4f);
    // Moving both anchors to one point removes the anchor span, so SetSize has to replace the
    // delta left over from stretching rather than add to it.
    rt.SetAnchor({0.5f, 0.5f}).SetSize({400, 300});
    EXPECT_NEAR(rt.Size().x, 400, 1e-3f);
    EXPECT_NEAR(rt.Size().y, 300, 1e-3f);
}

TEST_F(UITest, ScreenPointsConvertIntoLocalCoordinatesThroughScaleAndRotation) {
    GameObject* canvas = MakeCanvas();
    RectTransform& rt = UIBuild::CreateElement(*canvas, "Box");
    rt.Place({0.5f, 0.5f}, {100, 0}, {200, 100});
    rt.transform().SetLocalScale({2, 2, 1});
    glm::vec2 local;
    // The box's pivot is its centre at (960 + 100, 540), which is also the local origin. Local
    // units are unscaled, so a screen offset of (40, 20) at scale 2 becomes (20, 10).
    ASSERT_TRUE(rt.ScreenToLocal({1060 + 40, 540 + 20}, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    rt.transform().SetLocalScale({1, 1, 1});
    rt.transform().SetLocalEulerAngles({0, 0, 90});
    glm::vec2 corners[4];
    rt.GetWorldCorners(corners);
    // Rotated a quarter turn counter-clockwise: the bottom-left corner is now at the bottom right.
    EXPECT_NEAR(corners[0].x, 1060 + 50, 1e-2f);
    // The local corner (-100, -50) turns to (50, -100) about the pivot.
    EXPECT_NEAR(corners[0].y, 540 - 100, 1e-2f);
    // Hit tests must undo the rotation instead of using a bounding box: the offset (40, 90) turns
    // back to (90, -40), within the half size of 100 by 50, while (90, 10) turns back to (10,
    // -90), which is too low.
    EXPECT_TRUE(rt.ContainsScreenPoint({1060 + 40, 540 + 90}));
    EXPECT_FALSE(rt.ContainsScreenPoint({1060 + 90, 540 + 10}));

    RectTransform& other = UIBuild::CreateElement(*canvas, "Other");
    other.Place({0, 0}, {0, 0}, {10, 10});
    // Goes from one element's space into the rotated box's and back. Only the round trip is
    // checked, so the two directions must be exact inverses.
    glm::vec2 p = other.TransformPointTo(rt, {0, 0});
    glm::vec2 back = rt.TransformPointTo(other, p);
    EXPECT_NEAR(back.x, 0, 1e-2f);
    EXPECT_NEAR(back.y, 0, 1e-2f);
}

TEST_F(UITest, CanvasScalerBlendsWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // The blend averages logarithms of the width and height ratios to 1920x1080. For 3840x1080 at
    // 0.5 the ratios 2 and 1 give sqrt(2), where a plain average would give 1.5. An empty screen
    // falls back to 1, since a ratio of zero has no logarithm.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},   {{3840, 2160}, 0.0f, 2.0f},  {{3840, 1080}, 0.0f, 2.0f},
        {{3840, 1080}, 1.0f, 1.0f},   {{3840, 1080}, 0.5f, std::sqrt(2.0f)}, {{1440, 1080}, 1.0f, 1.0f},
        {{1440, 1080}, 0.0f, 0.75f},  {{0, 0}, 0.5f, 1.0f},
    };
    GameObject* canvas = UIBuild::CreateCanvas(scene, "Scaled");
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // The weight can change at run time and the canvas follows at once.
    UIScreen::SetSize({2400, 1600});
    scaler->SetMatchWidthOrHeight(1.0f);
    // Matching height scales by 1600 / 1080, which leaves the canvas 1080 units high; matching
    // width scales by 2400 / 1920 = 1.25 and leaves it 1920 wide.
    RectTransform* rt = canvas->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->Rect().height, 1080, 1e-2f);
    scaler->SetMatchWidthOrHeight(0.0f);
    EXPECT_NEAR(rt->Rect().width, 1920, 1e-2f);
    // Weights outside 0 to 1 are clamped when set, so the getter returns the clamped value.
    scaler->SetMatchWidthOrHeight(7.0f);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
}

TEST_F(UITest, SafeAreaAnchorsFitTheNotchFreeRegion) {
    EXPECT_EQ(UIScreen::SafeArea(), (UIRect{0, 0, 1920, 1080}));
    // Cuts 88 pixels from each side and 40 from the top.
    UIScreen::SetSafeArea({88, 0, 1920 - 176, 1040});
    GameObject* canvas = MakeCanvas();
    RectTransform& safe = UIBuild::CreateElement(*canvas, "Safe");
    UIRect a = UIScreen::SafeArea();
    glm::vec2 s = UIScreen::Size();
    // Safe area pixels become fractions of the screen for the anchors. The offsets are zeroed
    // afterwards because any leftover offset would push the rectangle away from those anchors.
    safe.SetAnchors({a.x / s.x, a.y / s.y}, {a.XMax() / s.x, a.YMax() / s.y}).SetOffsetMin({0, 0}).SetOffsetMax({0, 0});
    ExpectRect(safe.ScreenRect(), 88, 0, 1744, 1040);
    // Anchored to the safe area's top right, a button stays clear of the notch.
    RectTransform& button = UIBuild::CreateElement(safe.gameObject(), "Corner");
    // The safe area ends at (88 + 1744, 1040) = (1832, 1040), so the 100x100 button starts at
    // (1732, 940).
    button.Place({1, 1}, {0, 0}, {100, 100});
    ExpectRect(button.ScreenRect(), 1732, 940, 100, 100);
    UIScreen::ClearSafeArea();
    EXPECT_EQ(UIScreen::SafeArea(), (UIRect{0, 0, 1920, 1080}));
}

TEST_F(UITest, VerticalLayoutStacksActiveChildrenWithPaddingAndSpacing) {
    GameObject* canvas = MakeCanvas();
    RectTransform& list = UIBuild::CreateElement(*canvas, "List");
    list.Place({0, 1}, {0, 0}, {400, 1000});
    auto* vlg = list.gameObject().AddComponent<VerticalLayoutGroup>();
    // The third value is the top padding; the first two together narrow the 400 wide list to rows
    // of 380.
    vlg->padding = {10, 10, 20, 0};
    vlg->spacing = 5;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = &UIBuild::CreateElement(list.gameObject(), "Row" + std::to_string(i));
        // Heights of 50, 60 and 70 differ on purpose, so a swapped or wrongly skipped row changes
        // the expected numbers.
        rows[i]->gameObject().AddComponent<LayoutElement>()->preferredHeight = 50.0f + 10 * i;
    }
    rows[1]->gameObject().SetActive(false);
    UISystem::UpdateLayout(scene);
    // The hidden middle row takes neither height nor spacing: one gap of 5 separates the first row
    // from the third.
    ExpectRect(rows[0]->ScreenRect(), 10, 1080 - 20 - 50, 380, 50);
    ExpectRect(rows[2]->ScreenRect(), 10, 1080 - 20 - 50 - 5 - 70, 380, 70);

    // Fitted content grows with its rows.
    list.gameObject().AddComponent<ContentSizeFitter>();
    rows[1]->gameObject().SetActive(true);
    UISystem::UpdateLayout(scene);
    // With the middle row back, both gaps count and the list shrinks from 1000 to 210 units.
    EXPECT_NEAR(list.Size().y, 20 + 50 + 5 + 60 + 5 + 70, 1e-3f);
}

TEST_F(UITest, HorizontalLayoutAlignsAndExpandsFlexibleChildren) {
    GameObject* canvas = MakeCanvas();
    RectTransform& bar = UIBuild::CreateElement(*canvas, "Bar");
    bar.Place({0, 0}, {0, 0}, {600, 100});
    auto* hlg = bar.gameObject().AddComponent<HorizontalLayoutGroup>();
    hlg->spacing = 10;
    hlg->childAlignment = TextAnchor::MiddleCenter;
    RectTransform& a = UIBuild::CreateElement(bar.gameObject(), "A");
    a.gameObject().AddComponent<LayoutElement>()->preferredWidth = 100;
    RectTransform& b = UIBuild::CreateElement(bar.gameObject(), "B");
    b.gameObject().AddComponent<LayoutElement>()->preferredWidth = 100;
    // The children set no preferred height, yet they come out 100 high because the group stretches
    // them across the bar.
    UISystem::UpdateLayout(scene);
    // 210 wide block centred in 600.
    ExpectRect(a.ScreenRect(), 195, 0, 100, 100);
    ExpectRect(b.ScreenRect(), 305, 0, 100, 100);
    // B takes the unused 600 - 210 = 390 on top of its preferred 100. The block then fills the
    // bar, so centring no longer shifts it and B starts at 110.
    b.gameObject().GetComponent<LayoutElement>()->flexibleWidth = 1;
    UISystem::UpdateLayout(scene);
    ExpectRect(b.ScreenRect(), 110, 0, 490, 100);
}

TEST_F(UITest, GridLayoutFillsRowsFromTheTopLeft) {
    GameObject* canvas = MakeCanvas();
    RectTransform& grid = UIBuild::CreateElement(*canvas, "Grid");
    grid.Place({0, 1}, {0, 0}, {350, 400});
    auto* g = grid.gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {20, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&UIBuild::CreateElement(grid.gameObject(), "Cell" + std::to_string(i)));
    UISystem::UpdateLayout(scene);
    // Three columns fit in 350 (3*100 + 2*20 = 340).
    ExpectRect(cells[0]->ScreenRect(), 0, 1000, 100, 80);
    // Each column step is 100 + 20, so the third cell starts at 240. The next cell wraps to a row
    // 80 + 10 lower, at 910.
    ExpectRect(cells[2]->ScreenRect(), 240, 1000, 100, 80);
    ExpectRect(cells[3]->ScreenRect(), 0, 910, 100, 80);
    // Five cells in three columns make two rows: 2 * 80 + 10 = 170.
    EXPECT_NEAR(g->PreferredSize(grid, -1).y, 170, 1e-3f);
    // A fixed count overrides what the width would allow, so the third cell now opens the second
    // row.
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    UISystem::UpdateLayout(scene);
    ExpectRect(cells[2]->ScreenRect(), 0, 910, 100, 80);
}

TEST_F(UITest, SceneQueriesFindDeepChildrenAndInactiveLabelsInHierarchyOrder) {
    GameObject* canvas = MakeCanvas();
    Image* panel = UIBuild::CreatePanel(*canvas, "Panel", {1, 1, 1, 1});
    TextLabel* a = UIBuild::CreateLabel(panel->gameObject(), "A", "a", 20, {1, 1, 1, 1});
    Image* inner = UIBuild::CreatePanel(panel->gameObject(), "Inner", {1, 1, 1, 1});
    TextLabel* b = UIBuild::CreateLabel(inner->gameObject(), "Deep", "b", 20, {1, 1, 1, 1});
    TextLabel* c = UIBuild::CreateLabel(panel->gameObject(), "C", "c", 20, {1, 1, 1, 1});
    // Deactivates the parent only, so the label inside is inactive through its ancestor and not by
    // its own flag.
    inner->gameObject().SetActive(false);
    EXPECT_EQ(UIQuery::FindDeep(*canvas, "Deep"), &b->gameObject());
    EXPECT_EQ(UIQuery::FindDeep(*canvas, "Missing"), nullptr);
    std::vector<TextLabel*> labels;
    // The order is depth first: the label inside Inner comes before C, although C is nearer the
    // root.
    UIQuery::AllTextLabels(scene, labels);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], a);
    EXPECT_EQ(labels[1], b);
    EXPECT_EQ(labels[2], c);
    // Passing false leaves out labels under inactive parents. The vector is refilled, not appended
    // to, or it would hold five entries.
    UIQuery::FindAll<TextLabel>(scene, labels, false);
    EXPECT_EQ(labels.size(), 2u);
}
