// The research panel in the headless game with its real UI: the tree's
// layout and lines, node states, the detail text, starting and refusals,
// the running research and finishing it early, and the time format.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Ads/AdButton.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/NumberFormat.h"
#include "Core/ResearchManager.h"
#include "Data/ItemListUtil.h"
#include "Data/TechDefinition.h"
#include "PanelsGame.h"
#include "UI/ResearchPanel.h"
#include "UI/TechNode.h"
#include "UI/UIBar.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::Cost;
using game::ResearchPanel;
using game::TechDefinition;
using game::TechNode;
using test::PanelsGame;

// A tree over columns 0 … 3 and rows 0 … 2:
//   甲 r_a (0,0)           researched in the save
//   乙 r_b (1,1) after 甲   10 points, 10 wood, 60 s
//   丙 r_c (2,1) after 乙
//   丁 r_d (3,2) after 甲   needs raft level 99
//   戊 r_e (0,2)           1000 points, 5 scrap, 2 message bottles
//   己 r_f (1,0)           free, 45 s
void Tree(game::GameConfig& c) {
    // The loaded techs go first, so the counts checked below, six nodes and three lines, come from
    // these definitions alone.
    c.techs.clear();
    // Adds one tech with shared defaults and returns a raw pointer for later changes. The pointer
    // stays good while the list grows, because the vector moves its shared pointers and not the
    // definitions they hold.
    auto make = [&c](const std::string& id, const std::string& name, int column, int row) {
        auto t = std::make_shared<TechDefinition>();
        t->id = id;
        t->displayName = name;
        t->description = name + "的说明";
        t->unlockText = name + "已解锁";
        t->column = column;
        t->row = row;
        // Level 1 lies below the save's raft level 3, so the level blocks no tech unless a line
        // below raises it.
        t->requiredRaftLevel = 1;
        t->techCost = 10;
        c.techs.push_back(t);
        return t.get();
    };
    TechDefinition* a = make("r_a", "甲术", 0, 0);
    TechDefinition* b = make("r_b", "乙术", 1, 1);
    // Prerequisites are plain pointers, so a tech has to be made before the ones that depend on
    // it.
    b->prerequisites = {a};
    b->resources = Cost(10, 0, 0, 0);
    TechDefinition* cc = make("r_c", "丙术", 2, 1);
    cc->prerequisites = {nullptr, b};  // a none entry draws no line
    TechDefinition* d = make("r_d", "丁术", 3, 2);
    d->prerequisites = {a};
    // 甲 is researched in the save, so the raft level, 3 against 99, is all that holds this tech
    // back.
    d->requiredRaftLevel = 99;
    TechDefinition* e = make("r_e", "戊术", 0, 2);
    // The save holds 50 points, so this tech has its prerequisites met (it has none) but not its
    // price.
    e->techCost = 1000;
    e->resources = Cost(0, 5, 0, 0);
    e->items = {{c.GetAnyItem("message_bottle"), 2}};
    TechDefinition* f = make("r_f", "己术", 1, 0);
    f->techCost = 0;
    // Below a minute, so the detail text has to show seconds. The other techs keep the default
    // time, which the tests read as one minute.
    f->researchSeconds = 45;
}

// 50 points pay for a 10-point tech and leave 40, but are far from the 1000 of 戊. With 甲
// researched, the tree starts with one done node and open, locked and unaffordable ones around it.
game::SaveData Save() {
    game::SaveData s = PanelsGame::ReturningSave();
    s.tech = 50;
    s.techs = {"r_a"};
    return s;
}

class ResearchPanelTest : public ::testing::Test {
protected:
    // Tree runs each time the scene is built, before the save is loaded in SetUp, so the save's
    // "r_a" refers to a tech that exists.
    ResearchPanelTest() : g(Tree) {}
    void SetUp() override {
        g.BeginWith(Save());
        panel = g.UI().researchPanel;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // panel without checking it again.
        ASSERT_NE(panel, nullptr);
    }
    // Opens the panel through the UI manager, as the game does, and lets one frame pass before
    // anything is read from it.
    void Open() {
        g.UI().ShowResearch();
        g.Step();
    }
    game::ResearchManager& RM() { return *g.Hub().Research(); }
    // Only for ids that Tree creates: the result of NodeFor is dereferenced here, and in Def,
    // without a check.
    TechNode& Node(const std::string& id) { return *panel->NodeFor(id); }
    const TechDefinition* Def(const std::string& id) { return panel->NodeFor(id)->Def(); }
    // Selects through the node's own button, so the click wiring is tested together with the
    // selection.
    void Tap(const std::string& id) { Node(id).button->Click(); }

    PanelsGame g;
    // Borrowed from the scene that g owns; it is set in SetUp and must not be used after g is
    // gone.
    ResearchPanel* panel = nullptr;
};

TEST_F(ResearchPanelTest, TheTreeIsLaidOutOnTheGridWithLinesBetweenCentres) {
    // The grid sizes are set before the first Open, because the nodes and lines are built once and
    // the positions below follow from these values.
    panel->cell = {300, 150};
    panel->margin = {150, 90};
    Open();
    ASSERT_EQ(panel->Nodes().size(), 6u);
    // Two margins plus the steps between the outermost centres: 2 × 150 + 3 × 300 = 1200 wide for
    // columns 0 to 3, and 2 × 90 + 2 × 150 = 480 high for rows 0 to 2.
    EXPECT_EQ(panel->treeContent->Size(), glm::vec2(1200, 480));
    TechNode& c = Node("r_c");
    EXPECT_EQ(c.gameObject().Name(), "Tech_r_c");
    engine::RectTransform& rc = engine::RectTransform::Of(c.gameObject());
    // Both anchors sit at the top left corner of the content, so x grows to the right and rows go
    // down as negative y.
    EXPECT_EQ(rc.AnchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(rc.AnchorMax(), glm::vec2(0, 1));
    // Column 2, row 1: x = 150 + 2 × 300 = 750 and y = -(90 + 1 × 150) = -240.
    EXPECT_EQ(rc.AnchoredPosition(), glm::vec2(750, -240));
    EXPECT_EQ(panel->Pos(*Def("r_c")), glm::vec2(750, -240));

    // Three links (the none prerequisite draws nothing); each line runs from
    // the prerequisite's centre to the dependant's on screen.
    ASSERT_EQ(panel->Lines().size(), 3u);
    for (const ResearchPanel::Line& l : panel->Lines()) {
        SCOPED_TRACE(l.from->id + "→" + l.to->id);
        engine::RectTransform* lr = l.image->Rect();
        // For 甲→乙 this is (450, -240) - (150, -90) = (300, -150), so that line has to be about
        // 335.4 long.
        const glm::vec2 d = panel->Pos(*l.to) - panel->Pos(*l.from);
        EXPECT_FLOAT_EQ(lr->SizeDelta().x, glm::length(d));
        EXPECT_FLOAT_EQ(lr->SizeDelta().y, ResearchPanel::kLineThickness);
        // The line's rectangle is centred on its pivot, so its ends lie half a length to either
        // side along its own x axis. Taking them through LocalToScreen checks rotation, position
        // and scale at once; swapped ends would fail too.
        const glm::vec2 start = lr->LocalToScreen({-glm::length(d) / 2, 0});
        const glm::vec2 end = lr->LocalToScreen({glm::length(d) / 2, 0});
        const glm::vec2 from = engine::RectTransform::Of(panel->NodeFor(l.from->id)->gameObject()).WorldPosition();
        const glm::vec2 to = engine::RectTransform::Of(panel->NodeFor(l.to->id)->gameObject()).WorldPosition();
        EXPECT_NEAR(start.x, from.x, 0.05f);
        EXPECT_NEAR(start.y, from.y, 0.05f);
        EXPECT_NEAR(end.x, to.x, 0.05f);
        EXPECT_NEAR(end.y, to.y, 0.05f);
    }
    // Built once: reopening adds nothing.
    panel->Close();
    // The panel gets half a second to finish closing, so the next Open is a real reopening.
    g.StepSeconds(0.5f);
    Open();
    EXPECT_EQ(panel->Nodes().size(), 6u);
    EXPECT_EQ(panel->Lines().size(), 3u);
}

TEST_F(ResearchPanelTest, NodesAndLinesShowTheirState) {
    Open();
    struct Case {
        const char* id;
        glm::vec4 color;
        std::string state;
        float iconAlpha;
        bool done;
    };
    // The save decides each row: 乙 costs 10 points and 10 wood out of 50 and 500, so it can start;
    // 丙 waits for 乙; 丁 lacks the raft level; 戊 is open but costs 1000 points; 己 costs nothing, and
    // its price still shows as 0.
    const std::vector<Case> cases = {
        {"r_a", TechNode::kDoneColor, "已完成", 1, true},
        {"r_b", TechNode::kStartableColor, "<sprite name=\"tech\">10", 1, false},
        {"r_c", TechNode::kLockedColor, "未解锁", TechNode::kIconDimAlpha, false},
        // Prerequisites researched, raft level short: not "prereq".
        {"r_d", TechNode::kLockedColor, "Lv.99", TechNode::kIconDimAlpha, false},
        // Open but unaffordable.
        {"r_e", TechNode::kPrereqColor, "<sprite name=\"tech\">1000", 1, false},
        {"r_f", TechNode::kStartableColor, "<sprite name=\"tech\">0", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TechNode& n = Node(c.id);
        EXPECT_EQ(n.background->Color(), c.color);
        EXPECT_EQ(n.stateText->Text(), c.state);
        EXPECT_FLOAT_EQ(n.icon->Color().w, c.iconAlpha);
        EXPECT_EQ(n.doneMark->ActiveSelf(), c.done);
        // The save has no research running, so no node may show a progress fill, not even the
        // startable ones.
        EXPECT_FALSE(n.progress->gameObject().ActiveSelf());
    }
    for (const ResearchPanel::Line& l : panel->Lines()) {
        SCOPED_TRACE(l.from->id + "→" + l.to->id);
        // 甲 is researched, 乙 is not: every line from 甲 is open, 乙→丙 locked.
        EXPECT_EQ(l.image->Color(), l.from->id == "r_a" ? ResearchPanel::kLineOpen : ResearchPanel::kLineLocked);
    }
    EXPECT_EQ(panel->pointsText->Text(),
              "<sprite name=\"tech\"> 科技值 50    <size=80%>研究所里的学者会持续产出科技值</size>");
    // With nothing running, the header says so, and both the bar and the offer to finish early are
    // hidden.
    EXPECT_EQ(panel->currentText->Text(), "没有进行中的研究");
    EXPECT_FALSE(panel->currentBar->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->finishAd->gameObject().ActiveSelf());
}

TEST_F(ResearchPanelTest, TheDefaultSelectionIsTheFirstOpenTechAndSurvivesClosing) {
    Open();
    // 甲 is done; 乙 is the first whose prerequisites are met.
    ASSERT_NE(panel->Current(), nullptr);
    EXPECT_EQ(panel->Current()->Def()->id, "r_b");
    EXPECT_TRUE(Node("r_b").Selected());
    // BeginWith emptied the sound list, and nothing was tapped since, so this click comes from
    // opening the panel.
    EXPECT_TRUE(g.Heard("click"));
    // 戊 differs from the default choice. If the panel chose afresh on reopening, 乙 would come back
    // and the check after the second Open would fail.
    Tap("r_e");
    EXPECT_FALSE(Node("r_b").Selected());
    EXPECT_TRUE(Node("r_e").selected->ActiveSelf());
    panel->Close();
    g.StepSeconds(0.5f);
    Open();
    EXPECT_EQ(panel->Current()->Def()->id, "r_e");
    EXPECT_EQ(panel->detailName->Text(), "戊术");
}

TEST_F(ResearchPanelTest, TheDetailListsPriceTimePrerequisitesAndLevel) {
    Open();
    // The item line depends on what the player holds, so the expected text is made from the same
    // inventory that the panel reads.
    game::Inventory* inv = &g.Hub().Inventory();
    struct Case {
        const char* id;
        std::string cost;
    };
    // The parts come in a fixed order: price, items, time, prerequisites, raft level. A part that
    // does not apply leaves no blank line, and the empty prerequisite of 丙 adds no name. A met
    // prerequisite is green, an unmet one red.
    const std::vector<Case> cases = {
        {"r_b", "<sprite name=\"tech\">10  " + game::NumberFormat::CostText(Cost(10, 0, 0, 0)) +
                    "\n研究时间 1 分钟\n前置：<color=#2F8A28>甲术</color>"},
        {"r_c", "<sprite name=\"tech\">10\n研究时间 1 分钟\n前置：<color=#E04A3A>乙术</color>"},
        {"r_d", "<sprite name=\"tech\">10\n研究时间 1 分钟\n前置：<color=#2F8A28>甲术</color>"
                "\n<color=#E04A3A>需要木筏 Lv.99</color>"},
        // Short of points: only the price is red; the other parts keep their own colours.
        {"r_e", "<color=#E04A3A><sprite name=\"tech\">1000</color>  " + game::NumberFormat::CostText(Cost(0, 5, 0, 0)) +
                    "\n" + game::ItemListUtil::CostLine(Def("r_e")->items, inv) + "\n研究时间 1 分钟"},
        {"r_f", "<sprite name=\"tech\">0\n研究时间 45 秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The detail card shows the selected tech only, so each case has to be tapped before its
        // text is read.
        Tap(c.id);
        EXPECT_EQ(panel->detailCost->Text(), c.cost);
        EXPECT_EQ(panel->detailDesc->Text(),
                  Def(c.id)->description + "\n\n<color=#2F8A28>" + Def(c.id)->unlockText + "</color>");
    }
    // An empty item line would let the 戊 case above pass without naming the bottles, so the text
    // must have content.
    EXPECT_FALSE(game::ItemListUtil::CostLine(Def("r_e")->items, inv).empty());

    // The start button by case: blocked techs stay tappable and name the reason.
    struct Button {
        const char* id;
        bool lit;
        bool interactable;
        std::string text;
    };
    // The refusal texts come from the manager, so the test holds the button to the same reason the
    // manager gives. Without a reason the fallback "?" makes the comparison fail instead of
    // reading an empty optional.
    const std::vector<Button> buttons = {
        {"r_a", false, false, "已完成"},
        {"r_b", true, true, "开始研究"},
        {"r_d", false, true, RM().BlockReason(Def("r_d")).value_or("?")},
        {"r_e", false, true, RM().BlockReason(Def("r_e")).value_or("?")},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.id);
        Tap(b.id);
        // Lit and tappable are separate states: lit picks the colour and means a start is
        // possible, while a blocked tech is unlit and still takes taps. Only the finished 甲 is
        // neither.
        EXPECT_EQ(panel->StartLit(), b.lit);
        EXPECT_EQ(panel->researchImage->Color(), b.lit ? panel->btnOnColor : panel->btnOffColor);
        EXPECT_EQ(panel->researchButton->Interactable(), b.interactable);
        EXPECT_EQ(panel->researchText->Text(), b.text);
    }
}

TEST_F(ResearchPanelTest, StartingRunsTheResearchAndRefusalsSpendNothing) {
    Open();
    // A refusal: the manager's reason, the error sound, nothing spent.
    Tap("r_d");
    // Drops the click of the tap, so the comparison below sees just what the start button played.
    g.sounds.clear();
    panel->researchButton->Click();
    EXPECT_EQ(g.sounds, std::vector<std::string>{"error"});
    EXPECT_EQ(g.ToastText(), *RM().BlockReason(Def("r_d")));
    EXPECT_DOUBLE_EQ(RM().Points(), 50);
    EXPECT_EQ(RM().Current(), nullptr);
    // Gives the refusal toast time to leave, so the next toast read is the one for the successful
    // start.
    g.StepSeconds(3);

    Tap("r_b");
    g.sounds.clear();
    // Read before the click, because the test checks the 10 wood spent and not a fixed stock.
    const double wood = g.Hub().Bank().Get(game::ResourceType::Wood);
    panel->researchButton->Click();
    EXPECT_EQ(g.sounds, std::vector<std::string>{"upgrade"});
    EXPECT_EQ(g.ToastText(), "开始研究「乙术」");
    // 50 points less the price of 10; the refused 丁 before it took nothing.
    EXPECT_DOUBLE_EQ(RM().Points(), 40);
    EXPECT_DOUBLE_EQ(g.Hub().Bank().Get(game::ResourceType::Wood), wood - 10);
    ASSERT_EQ(RM().Current(), Def("r_b"));

    // The running tech: blue, minutes rounded up, a progress fill; its button
    // is dead and says so; the header counts down.
    TechNode& b = Node("r_b");
    EXPECT_EQ(b.background->Color(), TechNode::kRunningColor);
    EXPECT_EQ(b.stateText->Text(), "1分钟");
    EXPECT_TRUE(b.progress->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->researchButton->Interactable());
    EXPECT_EQ(panel->researchText->Text(), "研究中…");
    EXPECT_EQ(panel->currentText->Text(), "正在研究：乙术   剩余 1:00");
    EXPECT_TRUE(panel->currentBar->gameObject().ActiveSelf());
    EXPECT_TRUE(panel->finishAd->gameObject().ActiveSelf());
    EXPECT_EQ(panel->finishAd->ReadyText(), "立即完成");

    // Another open tech only offers a start when the manager allows one.
    Tap("r_f");
    // 己 is free and was startable with nothing running, so the reason it gets now comes from 乙
    // being under way.
    const auto reason = RM().BlockReason(Def("r_f"));
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(panel->StartLit());
    EXPECT_TRUE(panel->researchButton->Interactable());
    EXPECT_EQ(panel->researchText->Text(), *reason);
    // The start toast has to be gone first, or it could still be on screen when the refusal is
    // read.
    g.StepSeconds(3);
    g.sounds.clear();
    panel->researchButton->Click();
    EXPECT_EQ(g.sounds, std::vector<std::string>{"error"});
    EXPECT_EQ(g.ToastText(), *reason);
    EXPECT_DOUBLE_EQ(RM().Points(), 40);

    // The panel follows the wall clock on its own, every few frames.
    g.AdvanceWallClock(31);
    // The panel refreshes once in this many frames, so a full interval is sure to contain a
    // refresh after the clock jump.
    g.Step(ResearchPanel::kRefreshEvery);
    const float left = RM().Remaining();
    // Of the 60 seconds at most 60 - 31 = 29 are left. A value of 31 or more would mean that the
    // research ignored the wall clock.
    ASSERT_LT(left, 31);
    // Minutes and seconds are cut off, not rounded: 28.6 seconds left gives 0 and 28.
    EXPECT_EQ(panel->currentText->Text(),
              engine::Format(ResearchPanel::kRunning, "乙术", static_cast<int>(left / 60),
                             static_cast<int>(std::fmod(left, 60.0f))));
    EXPECT_NEAR(b.progress->FillAmount(), RM().Progress01(), 1e-6f);
    EXPECT_NEAR(panel->currentBar->Value(), RM().Progress01(), 1e-6f);
}

TEST_F(ResearchPanelTest, TheOfferFinishesTheRunningResearch) {
    Open();
    // Started at the manager and not by the panel's button, so the panel has to notice the
    // research in its own refresh.
    ASSERT_TRUE(RM().TryStart(Def("r_b")));
    g.Step(ResearchPanel::kRefreshEvery);
    ASSERT_TRUE(panel->finishAd->gameObject().ActiveSelf());
    panel->finishAd->Click();
    // A whole refresh interval and one more frame pass after the click, so the checks below read a
    // redrawn panel.
    g.Step(ResearchPanel::kRefreshEvery + 1);
    EXPECT_TRUE(RM().IsResearched(Def("r_b")));
    EXPECT_EQ(Node("r_b").background->Color(), TechNode::kDoneColor);
    EXPECT_FALSE(Node("r_b").progress->gameObject().ActiveSelf());
    EXPECT_EQ(panel->currentText->Text(), "没有进行中的研究");
    EXPECT_FALSE(panel->finishAd->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->currentBar->gameObject().ActiveSelf());
    // 丙 opened up: its node is startable and its line lit.
    EXPECT_EQ(Node("r_c").background->Color(), TechNode::kStartableColor);
    for (const ResearchPanel::Line& l : panel->Lines()) {
        SCOPED_TRACE(l.from->id + "→" + l.to->id);
        // Three states in one tree: 乙→丙 is open because only its start is researched, 甲→乙 is done
        // because both ends are, and 甲→丁 stays open because 丁 is not researched.
        const glm::vec4 want = l.from->id == "r_b"  ? ResearchPanel::kLineOpen
                               : l.to->id == "r_b" ? ResearchPanel::kLineDone
                                                   : ResearchPanel::kLineOpen;
        EXPECT_EQ(l.image->Color(), want);
    }
}

TEST(ResearchPanelFormat, TimeRoundsHalvesToEven) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The ties go to the even neighbour: 45.5 gives 46 but 44.5 gives 44, and 90 and 150 seconds,
    // 1.5 and 2.5 minutes, both give 2. The unit changes at exactly 60 and 3600 seconds, and hours
    // keep a decimal when they need one, so 5400 gives 1.5. Zero, negative and NaN times all read
    // as 0 seconds.
    for (const Case& c : {Case{45.5f, "46 秒"}, Case{44.5f, "44 秒"}, Case{90, "2 分钟"}, Case{150, "2 分钟"},
                          Case{5400, "1.5 小时"}, Case{3600, "1 小时"}, Case{59, "59 秒"}, Case{60, "1 分钟"},
                          Case{0, "0 秒"}, Case{-5, "0 秒"}, Case{std::nanf(""), "0 秒"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ResearchPanel::FormatTime(c.seconds), c.text);
    }
}

}  // namespace
