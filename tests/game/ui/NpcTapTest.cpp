// A tap on a raft figure: the figure answers, the shopkeeper opens the shop
// once fishing is unlocked, and taps away from every figure fall through.
#include <gtest/gtest.h>

#include <vector>

#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Raft/RaftGrid.h"
#include "UI/ScreenBubble.h"
#include "HeadlessGame.h"
#include "Story/RaftNpc.h"
#include "UI/ShopPanel.h"
#include "UI/UILinks.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace {

class NpcTap : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::SetScreenSize({1280, 720});
        game::SaveData s;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) s.tiles.push_back({x, y});
        s.tutorialStep = 6;
        s.raftLevel = 10;  // every figure aboard
        s.storySeen = {"prologue"};
        g.WriteSaveFile(s, g.WallClock() - 10);
        g.Start();
        g.Step();
        g.Hub().BeginGame();
        g.Step(90);
    }
    void TearDown() override { game::UILinks::I().fishingUnlocked = nullptr; }

    // Where a figure's head shows on screen.
    static glm::vec2 HeadOnScreen(const game::RaftNpc& npc) {
        glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(npc.transform().Position() + glm::vec3(0, 0.8f, 0));
        return {p.x, p.y};
    }
    game::RaftNpc* Figure(bool shopkeeper) {
        for (game::RaftNpc* n : g.Scene().FindObjectsOfType<game::RaftNpc>())
            if (n->IsShopkeeper() == shopkeeper) return n;
        return nullptr;
    }

    test::HeadlessGame g;
};

TEST_F(NpcTap, ATapNearAFigureIsTakenAndOneFarAwayIsNot) {
    game::UIManager* ui = g.Hub().UI();
    ASSERT_NE(ui, nullptr);
    game::RaftNpc* npc = Figure(false);
    if (!npc) npc = Figure(true);
    ASSERT_NE(npc, nullptr) << "the game scene has no raft figure";
    const glm::vec2 head = HeadOnScreen(*npc);
    // 0.07 of the screen height away still hits.
    EXPECT_TRUE(ui->TryTapNpc(head + glm::vec2(0.06f * 720.0f, 0)));
    EXPECT_FALSE(ui->TryTapNpc(head + glm::vec2(0, 2000.0f)));
}

TEST_F(NpcTap, TheShopkeeperOpensTheShopOnlyOnceFishingIsUnlocked) {
    game::UIManager* ui = g.Hub().UI();
    game::RaftNpc* keeper = Figure(true);
    if (!keeper) GTEST_SKIP() << "no shopkeeper aboard in this scene";
    ASSERT_NE(ui->shopPanel, nullptr);
    game::UILinks::I().fishingUnlocked = [] { return false; };
    EXPECT_TRUE(ui->TryTapNpc(HeadOnScreen(*keeper)));
    EXPECT_FALSE(ui->shopPanel->IsOpen());
    game::UILinks::I().fishingUnlocked = [] { return true; };
    EXPECT_TRUE(ui->TryTapNpc(HeadOnScreen(*keeper)));
    EXPECT_TRUE(ui->shopPanel->IsOpen());
}

// Figures nobody sees (not aboard yet, or hidden by the storey view) are
// tapped through: no bubble appears over empty deck.
TEST_F(NpcTap, HiddenFiguresDoNotAnswer) {
    game::UIManager* ui = g.Hub().UI();
    std::vector<game::RaftNpc*> all = g.Scene().FindObjectsOfType<game::RaftNpc>();
    ASSERT_FALSE(all.empty());
    auto bubbles = [&] {
        int n = 0;
        for (game::RaftNpc* npc : all) n += npc->Bubble() && npc->Bubble()->gameObject().ActiveSelf() ? 1 : 0;
        return n;
    };
    // At the first raft level none of them is aboard yet.
    for (game::RaftNpc* npc : all) ASSERT_GT(npc->appearLevel, 1) << npc->gameObject().Name();
    g.Hub().Save().raftLevel = 1;
    g.Step();
    for (game::RaftNpc* npc : all) {
        ASSERT_FALSE(npc->Shown());
        EXPECT_FALSE(ui->TryTapNpc(HeadOnScreen(*npc))) << npc->gameObject().Name();
    }
    EXPECT_EQ(bubbles(), 0);

    // Aboard, but the second storey is in view.
    g.Hub().Save().raftLevel = 10;
    g.Step();
    g.Hub().Raft()->SetViewLayer(2);
    g.Step();
    for (game::RaftNpc* npc : all) {
        ASSERT_FALSE(npc->Shown());
        EXPECT_FALSE(ui->TryTapNpc(HeadOnScreen(*npc))) << npc->gameObject().Name();
        npc->Say("有人吗？");
    }
    EXPECT_EQ(bubbles(), 0);

    // Back on the ground view they answer again.
    g.Hub().Raft()->SetViewLayer(-1);
    g.Step();
    game::UILinks::I().fishingUnlocked = [] { return false; };
    EXPECT_TRUE(ui->TryTapNpc(HeadOnScreen(*all.front())));
}

}  // namespace
