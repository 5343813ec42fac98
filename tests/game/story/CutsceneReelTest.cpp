// Every shot of the story as the player sees it: each chapter of the real
// story library plays in the real scene under SDL's offscreen GL driver and
// a frame is taken a second into every shot. The frames go into the shot
// directory as cutscene_reel/<chapter>_<shot>.png together with one contact
// sheet per chapter, so a change to a set piece or a camera path can be
// looked at shot by shot. Every speaking shot must show its speaker's face
// on screen, above the dialogue box and not hidden behind the set (the frame
// changes there when the speaker is taken away), and shots under water film
// from under the water line. Skipped with a message without GL 3.3.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Ocean/OceanWaves.h"
#include "StoryGame.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UISystem.h"

namespace test {
namespace {

constexpr int kW = 640, kH = 360;

void Render(engine::GLRenderBackend& backend, StoryGame& g, engine::ImageRGBA& frame) {
    game::OceanWaves::PushToShaders();
    backend.RenderScene(g.Scene(), kW, kH);
    engine::UISystem::Render(g.Scene(), backend, kW, kH);
    backend.FinishFrame();
    std::string why;
    ASSERT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
}

// Share of the pixels in the rows above `rows` (from the top) that differ
// clearly between two frames.
float ChangedShare(const engine::ImageRGBA& a, const engine::ImageRGBA& b, float rows) {
    int changed = 0, n = 0;
    for (int y = 0; y < static_cast<int>(rows); y += 2)
        for (int x = 0; x < a.width; x += 2) {
            uint8_t pa[4], pb[4];
            a.Pixel(x, y, pa);
            b.Pixel(x, y, pb);
            const int d = std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
            changed += d > 12;
            ++n;
        }
    return n ? static_cast<float>(changed) / static_cast<float>(n) : 0.0f;
}

void Blit(const engine::ImageRGBA& src, engine::ImageRGBA& dst, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            for (int c = 0; c < 4; ++c)
                dst.rgba[((size_t)(oy + y) * dst.width + ox + x) * 4 + c] = src.rgba[((size_t)y * src.width + x) * 4 + c];
}

TEST(CutsceneReel, EveryShotOfTheStoryRenders) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(kW, kH, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    engine::RenderQuality::Reset();
    const std::string dir = std::string(BRINEVALE_REEL_DIR) + "/cutscene_reel";
    std::filesystem::create_directories(dir);

    HeadlessGame::Options options;
    options.watchPrologue = true;  // the prologue is part of the reel
    StoryGame g(options);
    g.Boot();
    g.Begin();
    const auto chapters = g.Story().library.chapters;
    ASSERT_FALSE(chapters.empty());
    for (const game::StoryChapter& ch : chapters) {
        if (!ch.cutscene) continue;
        const int n = static_cast<int>(ch.cutscene->shots.size());
        engine::ImageRGBA sheet;
        sheet.width = kW * 2;
        sheet.height = kH * ((n + 1) / 2);
        sheet.rgba.assign((size_t)sheet.width * sheet.height * 4, 0);
        ASSERT_TRUE(g.Story().PlayById(ch.id, {}));
        g.Step();
        ASSERT_TRUE(g.Story().Playing()) << ch.id;
        for (int i = 0; i < n; ++i) {
            g.StepUntilShot(i);
            ASSERT_EQ(g.Story().ShotIndex(), i) << ch.id;
            g.StepSeconds(i == 0 ? 1.6f : 1.0f);
            const game::CutsceneShot& shot = ch.cutscene->shots[static_cast<size_t>(i)];
            const std::string where = ch.id + " shot " + std::to_string(i);
            engine::ImageRGBA frame;
            Render(backend, g, frame);
            if (shot.mood == game::CutsceneMood::Underwater) {
                EXPECT_LT(g.CamTransform().Position().y, -1.0f) << where << " films under water";
            }
            if (!shot.speaker.empty()) {
                engine::Transform* set = g.Stage().transform().Find(shot.stage);
                engine::Transform* who = set ? set->FindDeep("Speaker_" + shot.speaker) : nullptr;
                if (!who) {
                    ADD_FAILURE() << where << ": no " << shot.speaker << " in set " << shot.stage;
                } else {
                    engine::Transform* head = who->FindDeep("Head");
                    // A person's face is on its head joint; a prop (the cat,
                    // the radio) is aimed at the middle of its model.
                    glm::vec3 face = who->Position();
                    if (head) face = head->Position() + glm::vec3(0, 0.2f, 0);
                    else if (auto* r = who->gameObject().GetComponentInChildren<engine::MeshRenderer>())
                        face = r->WorldBounds().center;
                    bool behind = false;
                    const glm::vec3 sp = g.CamCtl().Cam()->WorldToScreenPoint(face, {kW, kH}, &behind);
                    EXPECT_FALSE(behind) << where;
                    EXPECT_TRUE(sp.x > kW * 0.12f && sp.x < kW * 0.88f && sp.y > kH * 0.4f && sp.y < kH * 0.95f)
                        << where << ": " << shot.speaker << "'s face at " << sp.x << "," << sp.y;
                    EXPECT_LT(sp.z, 7.0f) << where << ": " << shot.speaker << " too far away";
                    who->gameObject().SetActive(false);
                    engine::ImageRGBA without;
                    Render(backend, g, without);
                    who->gameObject().SetActive(true);
                    // Above the dialogue box, a good part of the picture is the
                    // speaker (no wall or hull in front of them).
                    EXPECT_GT(ChangedShare(frame, without, kH * 0.62f), 0.02f)
                        << where << ": " << shot.speaker << " is hidden behind the set";
                }
            }
            frame.WritePng(dir + "/" + ch.id + "_" + std::to_string(i) + ".png");
            Blit(frame, sheet, (i % 2) * kW, (i / 2) * kH);
            // On to the next shot as a player tapping through would.
            g.Story().DebugAdvance();
            g.Step();
            g.Story().DebugAdvance();
            g.Step();
            // A shot is a picture, not a black screen (the fade is open a
            // second in unless the shot follows a fade-out).
            uint64_t sum = 0;
            for (size_t p = 0; p < frame.rgba.size(); p += 4) sum += frame.rgba[p] + frame.rgba[p + 1] + frame.rgba[p + 2];
            EXPECT_GT(sum / (frame.rgba.size() / 4), 25u) << ch.id << " shot " << i << " is black";
        }
        sheet.WritePng(dir + "/" + ch.id + "_sheet.png");
        g.RunToEnd();
    }
    engine::RenderQuality::Reset();
}

}  // namespace
}  // namespace test
