// The built-in pictures: every one paints something, and no two pictures
// of the game's things come out the same. Set BRINEVALE_ICON_SHEET to a
// file path to keep a contact sheet of them at card size.
#include <cstdlib>
#include <map>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/ContentIcons.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/SoftwareDraw2D.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/VectorCanvas.h"

using namespace engine;

TEST(ContentIcons, EachPaintsItsOwnPicture) {
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const std::string& name : ContentIcons::Names()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IconPainter::Has(name));
        VectorCanvas c(48);
        ASSERT_TRUE(IconPainter::Paint(name, c));
        std::vector<uint8_t> px;
        c.ToRGBA8(px);
        int covered = 0;
        for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128;
        // Readable at card size: a solid share of the square is painted.
        EXPECT_GT(covered, 48 * 48 / 10);
        auto [it, fresh] = seen.emplace(px, name);
        EXPECT_TRUE(fresh) << "same picture as " << it->second;
    }
    EXPECT_FALSE(IconPainter::Has("no_such_picture"));
}

TEST_F(UITest, ContentIconSheet) {
    const char* path = std::getenv("BRINEVALE_ICON_SHEET");
    if (!path) GTEST_SKIP() << "BRINEVALE_ICON_SHEET not set";
    const std::vector<std::string>& names = ContentIcons::Names();
    const int cols = 12, cell = 100;
    const int rows = static_cast<int>((names.size() + cols - 1) / cols);
    const int w = cols * cell, h = rows * cell;
    UIScreen::SetSize({static_cast<float>(w), static_cast<float>(h)});
    GameObject* canvas = MakeCanvas();
    MakeBox(*canvas, "Back", 0, 0, static_cast<float>(w), static_cast<float>(h))->SetColor({0.93f, 0.9f, 0.84f, 1});
    for (size_t i = 0; i < names.size(); ++i) {
        Image* img = UIBuild::CreateIcon(*canvas, names[i], names[i], 80);
        img->Rect()->SetAnchors({0, 0}, {0, 0}).SetPivot({0, 0}).SetAnchoredPosition(
            {static_cast<float>(i % cols) * cell + 10, static_cast<float>(rows - 1 - static_cast<int>(i / cols)) * cell + 10});
    }
    SoftwareDraw2D draw(w, h);
    UISystem::Render(scene, draw, w, h);
    EXPECT_TRUE(draw.SavePng(path));
}
