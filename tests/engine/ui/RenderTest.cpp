// Drawing: batching, steady-state reuse, and the sample panel screenshot.
#include "engine/core/Files.h"

#include "UITestScene.h"
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/SkylinePacker.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SoftwareDraw2D.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIShapes.h"
#include "SamplePanel.h"

using namespace engine;

namespace {

// Records what the UI asks of a renderer.
class RecordingDraw2D : public IDraw2D {
public:
    int creates = 0, updates = 0, submits = 0;
    size_t lastCommands = 0;
    TextureId CreateTexture(int, int, PixelFormat, const void*) override { return static_cast<TextureId>(++creates); }
    TextureId CreatePartialTexture(int, int, int, PixelFormat) override { return static_cast<TextureId>(++creates); }
    bool ResizePartialTexture(TextureId, int) override { return true; }
    void UpdateTexture(TextureId, int, int, int, int, const void*) override { ++updates; }
    void DestroyTexture(TextureId) override {}
    void SubmitDrawList(const DrawList2D& list) override {
        ++submits;
        lastCommands = list.commands.size();
    }
};

glm::vec2 At(RectTransform& rt, float fx, float fy) {
    UIRect r = rt.ScreenRect();
    return {r.x + r.width * fx, r.y + r.height * fy};
}

}  // namespace

TEST_F(UITest, PanelDrawsInFewCallsAndReusesEverythingInSteadyState) {
    BuildSample(scene);
    RecordingDraw2D draw;
    UISystem::Render(scene, draw, 1920, 1080);
    ASSERT_EQ(draw.submits, 1);
    // Panels that stay on screen make their corner tiles in the first frames.
    for (int i = 0; i < 3; ++i) UISystem::Render(scene, draw, 1920, 1080);
    EXPECT_GE(draw.creates, 1);
    EXPECT_LE(UISystem::LastDrawCalls(), 2);  // one atlas page, no clipping
    const DrawList2D& list = UISystem::LastDrawList();
    const void* verts = list.vertices.data();
    size_t cap = list.vertices.capacity();
    int creates = draw.creates, updates = draw.updates;
    UISystem::Render(scene, draw, 1920, 1080);
    EXPECT_EQ(draw.creates, creates);
    EXPECT_EQ(draw.updates, updates);  // nothing new to upload
    EXPECT_EQ(list.vertices.data(), verts);
    EXPECT_EQ(list.vertices.capacity(), cap);
}

TEST_F(UITest, SamplePanelScreenshot) {
    SamplePanel s = BuildSample(scene);
    const int w = 1280, h = 720;
    SoftwareDraw2D draw(w, h);
    UIScreen::SetSize({static_cast<float>(w), static_cast<float>(h)});
    UISystem::Render(scene, draw, w, h);
    ASSERT_EQ(draw.SubmitCount(), 1);

    // Bar: filled green on the left, grey track on the right.
    glm::vec2 fill = At(*s.bar->Rect(), 0.3f, 0.5f), track = At(*s.bar->Rect(), 0.9f, 0.5f);
    glm::vec4 f = draw.Pixel(static_cast<int>(fill.x), static_cast<int>(fill.y));
    glm::vec4 t = draw.Pixel(static_cast<int>(track.x), static_cast<int>(track.y));
    EXPECT_GT(f.y, f.x + 0.25f);
    EXPECT_NEAR(t.x, 0.87f, 0.04f);
    // Card body is near white; outside the card the sea shows through.
    glm::vec2 body = At(*s.panel->Rect(), 0.03f, 0.35f);
    glm::vec4 b = draw.Pixel(static_cast<int>(body.x), static_cast<int>(body.y));
    EXPECT_GT(b.x, 0.9f);
    glm::vec4 sea = draw.Pixel(20, h - 20);
    EXPECT_GT(sea.z, sea.x + 0.3f);
    // Button is green; the food icon is warm and coloured.
    glm::vec2 btn = At(*s.button->gameObject().GetComponent<RectTransform>(), 0.08f, 0.5f);
    glm::vec4 bc = draw.Pixel(static_cast<int>(btn.x), static_cast<int>(btn.y));
    EXPECT_GT(bc.y, bc.x + 0.2f);
    glm::vec2 ic = At(*s.icon->Rect(), 0.62f, 0.62f);
    glm::vec4 icc = draw.Pixel(static_cast<int>(ic.x), static_cast<int>(ic.y));
    EXPECT_GT(icc.x, icc.z + 0.2f);
    // The title put white glyph pixels on the orange header.
    UIRect tr = s.title->Rect()->ScreenRect();
    int whiteish = 0;
    for (int y = static_cast<int>(tr.y); y < static_cast<int>(tr.YMax()); ++y)
        for (int x = static_cast<int>(tr.x); x < static_cast<int>(tr.XMax()); ++x) {
            glm::vec4 p = draw.Pixel(x, y);
            if (p.x > 0.95f && p.y > 0.95f && p.z > 0.95f) ++whiteish;
        }
    EXPECT_GT(whiteish, 200);

    // The GL screenshot test keeps docs/ui-sample.png; this one is for
    // looking at when the two disagree.
    EXPECT_TRUE(draw.SavePng(Files::DataPath("ui-sample-software.png")));
}

namespace {

// Draws the scene on a black 400x400 screen (pixel-for-pixel canvases).
std::unique_ptr<SoftwareDraw2D> Draw(Scene& scene) {
    auto d = std::make_unique<SoftwareDraw2D>(400, 400);
    d->Clear({0, 0, 0, 1});
    UISystem::Render(scene, *d, 400, 400);
    return d;
}

bool Lit(const SoftwareDraw2D& d, int x, int y) { return d.Pixel(x, y).x > 0.5f; }

}  // namespace

TEST_F(UITest, FillCutsTheShapeHorizontallyVerticallyAndRadially) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        Image::FillOrigin origin;
        bool clockwise;
        float amount;
        // Probe points in the 200x200 box at (100, 100) and whether each is lit.
        std::vector<std::pair<glm::ivec2, bool>> probes;
    };
    const Case cases[] = {
        {"horizontal from left", Image::FillMethod::Horizontal, Image::FillOrigin::Start, true, 0.5f, {{{150, 200}, true}, {{250, 200}, false}}},
        {"horizontal from right", Image::FillMethod::Horizontal, Image::FillOrigin::End, true, 0.5f, {{{150, 200}, false}, {{250, 200}, true}}},
        {"vertical from bottom", Image::FillMethod::Vertical, Image::FillOrigin::Start, true, 0.25f, {{{200, 120}, true}, {{200, 180}, false}}},
        {"vertical from top", Image::FillMethod::Vertical, Image::FillOrigin::End, true, 0.25f, {{{200, 280}, true}, {{200, 220}, false}}},
        {"radial quarter clockwise", Image::FillMethod::Radial360, Image::FillOrigin::Start, true, 0.25f,
         {{{250, 250}, true}, {{150, 250}, false}, {{250, 150}, false}}},
        {"radial quarter counter-clockwise", Image::FillMethod::Radial360, Image::FillOrigin::Start, false, 0.25f,
         {{{150, 250}, true}, {{250, 250}, false}}},
        {"radial three quarters", Image::FillMethod::Radial360, Image::FillOrigin::Start, true, 0.75f,
         {{{250, 250}, true}, {{250, 150}, true}, {{150, 150}, true}, {{150, 250}, false}}},
        {"empty", Image::FillMethod::Horizontal, Image::FillOrigin::Start, true, 0.0f, {{{101, 200}, false}}},
    };
    GameObject* canvas = MakeCanvas();
    Image* img = MakeBox(*canvas, "Fill", 100, 100, 200, 200);
    UIScreen::SetSize({400, 400});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        auto d = Draw(scene);
        for (const auto& [p, lit] : c.probes) EXPECT_EQ(Lit(*d, p.x, p.y), lit) << p.x << "," << p.y;
    }
    // The same fills on a rounded panel keep the rounded corners.
    img->SetCornerRadius(60);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    auto d = Draw(scene);
    EXPECT_FALSE(Lit(*d, 102, 102));
    EXPECT_TRUE(Lit(*d, 180, 200));
}

TEST_F(UITest, OutlinesAreRingsThatLeaveTheFillAlone) {
    // A blue backdrop with three outlined boxes over it: a transparent fill
    // (a highlight ring), a translucent dark fill and a rounded opaque one.
    struct Case {
        const char* name;
        glm::vec4 fill;
        float radius;
        glm::vec3 centre;  // expected colour in the middle of the box
    };
    const Case cases[] = {
        {"transparent fill", {1, 1, 1, 0}, 24, {0, 0, 1}},
        {"translucent fill", {0, 0, 0, 0.5f}, 0, {0, 0, 0.5f}},
        {"opaque rounded fill", {0, 1, 0, 1}, 40, {0, 1, 0}},
    };
    UIScreen::SetSize({400, 400});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        GameObject* canvas = MakeCanvas();
        MakeBox(*canvas, "Back", 0, 0, 400, 400)->SetColor({0, 0, 1, 1});
        Image* box = MakeBox(*canvas, "Box", 100, 100, 200, 200);
        box->SetColor(c.fill);
        box->SetCornerRadius(c.radius);
        box->SetOutline({1, 0.86f, 0.3f, 1}, 6);
        auto d = Draw(scene);
        glm::vec4 mid = d->Pixel(200, 200);
        EXPECT_NEAR(mid.x, c.centre.x, 0.03f);
        EXPECT_NEAR(mid.y, c.centre.y, 0.03f);
        EXPECT_NEAR(mid.z, c.centre.z, 0.03f);
        // Just inside each edge the border shows in its own colour...
        for (glm::ivec2 p : {glm::ivec2(103, 200), glm::ivec2(296, 200), glm::ivec2(200, 103), glm::ivec2(200, 296)}) {
            glm::vec4 e = d->Pixel(p.x, p.y);
            EXPECT_GT(e.x, 0.9f) << p.x << "," << p.y;
            EXPECT_LT(e.z, 0.4f) << p.x << "," << p.y;
        }
        // ...and outside the box the backdrop is untouched.
        EXPECT_NEAR(d->Pixel(96, 200).z, 1.0f, 0.03f);
        // Past the rounded corner's curve the backdrop shows too.
        if (c.radius > 0) {
            EXPECT_NEAR(d->Pixel(102, 102).z, 1.0f, 0.05f);
        }
    }
}

namespace {

// Pixels the draw list's triangles cover (canvas units are pixels here).
double CoveredArea(const DrawList2D& l) {
    double a = 0;
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        const Vertex2D &p = l.vertices[l.indices[i]], &q = l.vertices[l.indices[i + 1]], &t = l.vertices[l.indices[i + 2]];
        a += 0.5 * std::abs(static_cast<double>((q.x - p.x) * (t.y - p.y) - (t.x - p.x) * (q.y - p.y)));
    }
    return a;
}

}  // namespace

TEST_F(UITest, ASpriteWithAClearMiddleIsDrawnAsTheRingThatShows) {
    const int n = 128;
    std::vector<uint8_t> ring(n * n * 4, 255), solid(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            if (dx * dx + dy * dy < 0.36f) ring[(y * n + x) * 4 + 3] = 0;
        }
    const Sprite* ringSprite = Sprites::Register("test/ring", n, n, ring.data());
    const Sprite* solidSprite = Sprites::Register("test/solid", n, n, solid.data());
    ASSERT_NE(ringSprite, nullptr);
    ASSERT_NE(solidSprite, nullptr);
    EXPECT_TRUE(solidSprite->clearCells.empty());
    ASSERT_EQ(ringSprite->clearCells.size(), static_cast<size_t>(ringSprite->clearCellsX * ringSprite->clearCellsY));
    const int mid = ringSprite->clearCellsY / 2 * ringSprite->clearCellsX + ringSprite->clearCellsX / 2;
    EXPECT_EQ(ringSprite->clearCells[static_cast<size_t>(mid)], 1);
    EXPECT_EQ(ringSprite->clearCells[0], 0);  // the ring's corner

    // A round picture's clear corners count too: the atlas keeps a clear
    // pixel around each sprite, which is what filtering reads past the edge.
    std::vector<uint8_t> disc(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            if (dx * dx + dy * dy > 1.0f) disc[(y * n + x) * 4 + 3] = 0;
        }
    const Sprite* discSprite = Sprites::Register("test/disc", n, n, disc.data());
    ASSERT_NE(discSprite, nullptr);
    ASSERT_FALSE(discSprite->clearCells.empty());
    EXPECT_EQ(discSprite->clearCells[0], 1);
    EXPECT_EQ(discSprite->clearCells[static_cast<size_t>(mid)], 0);

    GameObject* canvas = MakeCanvas();
    UIScreen::SetSize({400, 400});
    Image* img = MakeBox(*canvas, "Ring", 100, 100, 200, 200);
    img->SetSprite("test/solid");
    auto d = Draw(scene);
    const double full = CoveredArea(UISystem::LastDrawList());
    EXPECT_NEAR(full, 200.0 * 200.0, 1.0);
    img->SetSprite("test/ring");
    d = Draw(scene);
    const double ringArea = CoveredArea(UISystem::LastDrawList());
    EXPECT_LT(ringArea, 0.85 * full);
    EXPECT_GT(ringArea, 0.55 * full);
    EXPECT_TRUE(Lit(*d, 104, 200));   // the ring near each edge
    EXPECT_TRUE(Lit(*d, 200, 296));
    EXPECT_TRUE(Lit(*d, 110, 110));   // a corner
    EXPECT_FALSE(Lit(*d, 200, 200));  // the clear middle
    EXPECT_FALSE(Lit(*d, 200, 150));
    // No corner of one piece lies inside another piece's edge (a T-junction
    // cracks or blends twice once the picture turns, as the banner's rays do).
    {
        const DrawList2D& l = UISystem::LastDrawList();
        int junctions = 0;
        for (size_t t = 0; t + 2 < l.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const Vertex2D& a = l.vertices[l.indices[t + e]];
                const Vertex2D& b = l.vertices[l.indices[t + (e + 1) % 3]];
                for (const Vertex2D& v : l.vertices) {
                    const float cross = (b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x);
                    const float along = (v.x - a.x) * (b.x - a.x) + (v.y - a.y) * (b.y - a.y);
                    const float len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                    if (std::fabs(cross) < 1e-3f && along > 1e-3f && along < len2 - 1e-3f) ++junctions;
                }
            }
        EXPECT_EQ(junctions, 0);
    }
    img->SetSprite("test/disc");
    d = Draw(scene);
    EXPECT_LT(CoveredArea(UISystem::LastDrawList()), 0.95 * full);
    EXPECT_TRUE(Lit(*d, 200, 200));
    EXPECT_TRUE(Lit(*d, 200, 104));
    EXPECT_FALSE(Lit(*d, 102, 102));
}

TEST_F(UITest, SlicedSpritesKeepTheirCornersAndGroupsAndMasksApply) {
    GameObject* canvas = MakeCanvas();
    UIScreen::SetSize({400, 400});
    Image* panel = MakeBox(*canvas, "Panel", 20, 20, 360, 100);
    panel->SetSprite("ui/panel");
    panel->SetType(Image::Type::Sliced);
    ASSERT_NE(panel->GetSprite(), nullptr);
    auto d = Draw(scene);
    EXPECT_TRUE(Lit(*d, 200, 70));
    EXPECT_TRUE(Lit(*d, 30, 70));    // edge middle
    EXPECT_FALSE(Lit(*d, 21, 21));   // rounded corner stays rounded
    EXPECT_TRUE(Lit(*d, 370, 110 - 12));

    // Group alpha halves the drawing.
    panel->SetSprite(static_cast<const Sprite*>(nullptr));
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    d = Draw(scene);
    EXPECT_NEAR(d->Pixel(200, 70).x, 0.5f, 0.02f);
    group->SetAlpha(1.0f);

    // A RectMask clips children to its rectangle.
    Image* view = MakeBox(*canvas, "View", 200, 200, 100, 100);
    view->gameObject().AddComponent<RectMask>();
    view->SetColor({0, 0, 0, 1});
    Image* child = MakeBox(view->gameObject(), "Child", -50, 50, 100, 100);
    child->SetColor({0, 1, 0, 1});
    d = Draw(scene);
    EXPECT_GT(d->Pixel(220, 280).y, 0.9f);    // inside the view
    EXPECT_LT(d->Pixel(170, 280).y, 0.1f);    // clipped
    EXPECT_EQ(UISystem::RaycastTop(scene, {170, 280}), nullptr);
    EXPECT_EQ(UISystem::RaycastTop(scene, {220, 280}), &child->gameObject());
}

TEST_F(UITest, TypewriterDrawsOnlyTheVisibleCharacters) {
    GameObject* canvas = MakeCanvas();
    TextLabel* label = UIBuild::CreateLabel(*canvas, "L", "一二三四五", 40, {1, 1, 1, 1});
    RecordingDraw2D draw;
    UISystem::Render(scene, draw, 1920, 1080);
    size_t all = UISystem::LastDrawList().vertices.size();
    label->SetVisibleCharacters(2);
    UISystem::Render(scene, draw, 1920, 1080);
    size_t two = UISystem::LastDrawList().vertices.size();
    EXPECT_EQ(two * 5, all * 2);
    label->SetVisibleCharacters(0);
    UISystem::Render(scene, draw, 1920, 1080);
    EXPECT_EQ(UISystem::LastDrawList().vertices.size(), 0u);
}

TEST_F(UITest, RoundedShapesLookTheSameFromCornerTilesAsFromTriangles) {
    struct Case {
        const char* name;
        glm::vec4 rect;  // x, y, width, height (pixels, fractional on purpose)
        float radius;
        glm::vec4 fill;
        float outline;    // width, 0 for none
        float shadow;     // softness, 0 for none
        bool gradient, topOnly, halfFilled;
        bool tiled;       // expected to use tiles (far fewer triangles)
    };
    const Case cases[] = {
        {"button", {60.3f, 80.6f, 150, 96}, 26, {0.2f, 0.7f, 0.3f, 1}, 2, 12, true, false, false, true},
        {"translucent chip", {40.5f, 240.2f, 220, 48}, 24, {0, 0, 0, 0.45f}, 0, 0, false, false, false, true},
        {"pill badge", {250.7f, 300.1f, 60, 36}, 1000, {0.9f, 0.2f, 0.2f, 1}, 3, 6, false, false, false, true},
        {"highlight ring", {230.2f, 60.4f, 140, 120}, 24, {1, 1, 1, 0}, 5, 0, false, false, false, true},
        {"square ring", {30.0f, 330.5f, 90, 50}, 0, {0, 0, 0, 0.3f}, 6, 0, false, false, false, false},
        {"header", {150.4f, 200.3f, 200, 60}, 20, {1, 0.6f, 0.1f, 1}, 0, 0, false, true, false, true},
        {"progress fill", {40.6f, 190.5f, 180, 24}, 12, {0.3f, 0.8f, 0.3f, 1}, 0, 0, false, false, true, true},
        {"very round window", {20.5f, 20.5f, 360, 360}, 150, {0.95f, 0.95f, 0.9f, 1}, 0, 0, false, false, false, false},
    };
    UIScreen::SetSize({400, 400});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        GameObject* canvas = MakeCanvas();
        MakeBox(*canvas, "Back", 0, 0, 400, 400)->SetColor({0.2f, 0.35f, 0.6f, 1});
        Image* img = MakeBox(*canvas, "Shape", c.rect.x, c.rect.y, c.rect.z, c.rect.w);
        img->SetColor(c.fill);
        img->SetCornerRadius(c.radius);
        if (c.outline > 0) img->SetOutline({1, 0.86f, 0.3f, 0.95f}, c.outline);
        if (c.shadow > 0) img->SetShadow({0, 0, 0, 0.35f}, {0, -5}, c.shadow);
        if (c.gradient) img->SetGradient({0.1f, 0.4f, 0.2f, 1});
        if (c.topOnly) img->SetRoundedCorners(true, true, false, false);
        if (c.halfFilled) {
            img->SetFillMethod(Image::FillMethod::Horizontal);
            img->SetFillAmount(0.6f);
        }
        UIShapes::SetCornerTiles(false);
        auto triangles = Draw(scene);
        const size_t triangleCount = UISystem::LastDrawList().indices.size() / 3;
        UIShapes::SetCornerTiles(true);
        UIShapes::ForgetCornerTiles();
        // A size drawn once (a step of a scale animation) keeps its
        // triangles; one that stays on screen gets its tiles.
        Draw(scene);
        EXPECT_EQ(UISystem::LastDrawList().indices.size() / 3, triangleCount) << "first frame";
        Draw(scene);
        auto tiled = Draw(scene);
        const size_t tiledCount = UISystem::LastDrawList().indices.size() / 3;
        if (c.tiled)
            EXPECT_LT(tiledCount * 3, triangleCount);
        else
            EXPECT_EQ(tiledCount, triangleCount);
        double total = 0;
        float worst = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                const glm::vec4 a = triangles->Pixel(x, y), b = tiled->Pixel(x, y);
                float d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::fabs(a[k] - b[k]));
                total += d;
                worst = std::max(worst, d);
            }
        // Only the anti-aliased rim may move, by a fraction of a pixel.
        EXPECT_LT(total / (400.0 * 400.0), 0.002);
        EXPECT_LT(worst, 0.25f);
    }
}

TEST_F(UITest, ANewRendererAtAFreedOnesAddressGetsTheAtlasPages) {
    GameObject* canvas = MakeCanvas();
    UIBuild::CreateLabel(*canvas, "L", "木筏", 40, {1, 1, 1, 1});
    std::optional<RecordingDraw2D> draw;
    draw.emplace();
    UISystem::Render(scene, *draw, 1920, 1080);
    EXPECT_GE(draw->creates, 1);
    const RecordingDraw2D* first = &*draw;
    draw.reset();
    draw.emplace();  // same storage, a renderer without textures
    ASSERT_EQ(&*draw, first);
    UISystem::Render(scene, *draw, 1920, 1080);
    EXPECT_GE(draw->creates, 1);
}

TEST(UIAtlasTest, GrowingThePageTextureKeepsEarlierRegionsAndDrawsThemTheSame) {
    // The renderer's copy of a page stores only the rows in use; when
    // regions reach past them it is made taller and refilled.
    UIAtlas& atlas = UIAtlas::I();
    AtlasRegion first;
    ASSERT_TRUE(atlas.Allocate(8, 8, first));
    std::vector<uint8_t> px(8 * 8 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
    atlas.WriteRGBA(first, px.data(), 8 * 4);

    SoftwareDraw2D draw(32, 32);
    auto drawRegion = [&](const AtlasRegion& r) {
        DrawList2D list;
        const glm::vec4 uv = r.uv;
        list.vertices = {{0, 0, uv.x, uv.w, 1, 1, 1, 1}, {16, 0, uv.z, uv.w, 1, 1, 1, 1}, {16, 16, uv.z, uv.y, 1, 1, 1, 1},
                         {0, 16, uv.x, uv.y, 1, 1, 1, 1}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands.push_back({atlas.Texture(r.page), 0, 6});
        draw.Clear({0, 0, 0, 1});
        draw.SubmitDrawList(list);
        std::vector<glm::vec4> out;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) out.push_back(draw.Pixel(x, y));
        return out;
    };
    atlas.Flush(draw);
    const int rows = atlas.TextureRows(first.page);
    EXPECT_EQ(draw.TextureRows(atlas.Texture(first.page)), rows);
    EXPECT_LT(rows, UIAtlas::kPageSize) << "a page in use from the top stores only those rows";
    const std::vector<glm::vec4> before = drawRegion(first);

    // Wide regions until the same page needs more rows.
    AtlasRegion late;
    std::vector<uint8_t> fill(1000 * 60 * 4, 200);
    for (size_t i = 3; i < fill.size(); i += 4) fill[i] = 255;
    for (int i = 0; i < 200 && atlas.TextureRows(first.page) == rows; ++i) {
        ASSERT_TRUE(atlas.Allocate(1000, 60, late));
        atlas.WriteRGBA(late, fill.data(), 1000 * 4);
        atlas.Flush(draw);
    }
    ASSERT_EQ(late.page, first.page) << "the page grew before it was full";
    ASSERT_GT(atlas.TextureRows(first.page), rows);
    EXPECT_EQ(draw.TextureRows(atlas.Texture(first.page)), atlas.TextureRows(first.page));
    EXPECT_EQ(drawRegion(first), before) << "an early region after the page texture grew";
    const std::vector<glm::vec4> lateDrawn = drawRegion(late);
    EXPECT_NEAR(lateDrawn[8 * 16 + 8].x, 200 / 255.0f, 1e-3f) << "a region in the new rows";
}

// The packer shared by the atlas's pages and the corner-tile blocks: what it
// places stays inside the bin and never overlaps, it refuses what cannot
// fit, and Clear makes the whole bin free again.
TEST(SkylinePacker, PlacesWithoutOverlapUntilFullAndClearFreesAll) {
    engine::SkylinePacker packer(64, 32);
    struct Rect {
        int x, y, w, h;
    };
    std::vector<Rect> placed;
    const int sizes[][2] = {{20, 10}, {30, 6}, {14, 14}, {64, 4}, {9, 20}, {40, 9}, {25, 25}};
    for (int round = 0; round < 3; ++round)
        for (const auto& s : sizes) {
            int x = -1, y = -1;
            if (!packer.Place(s[0], s[1], x, y)) continue;
            const Rect r{x, y, s[0], s[1]};
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, 64);
            EXPECT_LE(r.y + r.h, 32);
            for (const Rect& o : placed)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                    << "(" << r.x << ", " << r.y << ") overlaps (" << o.x << ", " << o.y << ")";
            placed.push_back(r);
        }
    EXPECT_GT(placed.size(), 4u);
    int x = 0, y = 0;
    EXPECT_FALSE(packer.Place(65, 1, x, y));
    EXPECT_FALSE(packer.Place(1, 33, x, y));
    EXPECT_FALSE(packer.Place(0, 5, x, y));
    packer.Clear();
    ASSERT_TRUE(packer.Place(64, 32, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}
