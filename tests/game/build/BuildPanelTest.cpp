// The build panel: cards in sort order, which tabs and cards are offered,
// locks, prices and counts, and the answers to card taps.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildTestScene.h"
#include "Build/BuildController.h"
#include "Build/BuildLinks.h"
#include "Core/GameManager.h"
#include "Data/BuildingDefinition.h"
#include "Data/TechDefinition.h"
#include "Raft/RaftGrid.h"
#include "UI/BuildCard.h"
#include "UI/BuildPanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIBuild.h"

namespace {

using game::BuildCard;
using game::BuildCategory;
using game::BuildingDefinition;
using game::BuildPanel;
using test::BuildTestScene;

// Tests the build panel over a small made-up catalogue whose levels, prices and requirements bring
// out each kind of lock, price line and count. The fixture builds a scene with that catalogue and
// a closed panel; tests open it, tap its buttons or refresh a card, and read the texts and
// colours. A tap on a card is either answered with a toast while the panel stays open, or it
// closes the panel and passes the building to the build controller. The panel itself spends
// nothing, so the bank must be the same after a refusal.
std::shared_ptr<BuildingDefinition> MakeDef(const std::string& id, BuildCategory c, int unlock, int sort,
                                            game::Cost cost) {
    auto d = std::make_shared<BuildingDefinition>();
    d->id = id;
    d->displayName = "名" + id;
    d->category = c;
    d->unlockLevel = unlock;
    d->sortOrder = sort;
    d->cost = cost;
    d->costGrowth = 1.25f;
    return d;
}

// A small catalogue over the real levels and items.
void Catalogue(game::GameConfig& cfg) {
    std::vector<std::shared_ptr<BuildingDefinition>> b;
    // Sort order and id order differ: a1, a2 and a3 sort as 3, 1 and 2, so their cards must come
    // out as a2, a3, a1.
    b.push_back(MakeDef("a1", BuildCategory::Production, 1, 3, {10, 0, 0, 0}));
    b.push_back(MakeDef("a2", BuildCategory::Production, 2, 1, {10, 0, 0, 0}));
    b.push_back(MakeDef("a3", BuildCategory::Production, 3, 2, {10, 0, 0, 0}));
    b.push_back(MakeDef("b2", BuildCategory::Living, 2, 4, {10, 0, 0, 0}));
    b.push_back(MakeDef("c3", BuildCategory::Defense, 3, 5, {10, 0, 0, 0}));
    auto tech = MakeDef("t1", BuildCategory::Industry, 1, 6, {1, 0, 0, 0});
    // Borrows the first configured tech and does not own it. Without any techs it is null, which
    // the research test rules out before relying on it.
    tech->requiredTech = cfg.techs.empty() ? nullptr : cfg.techs.front().get();
    b.push_back(tech);
    auto items = MakeDef("i1", BuildCategory::Transport, 1, 7, {5, 0, 0, 0});
    // This one needs two steel plates besides its 5 wood, so it can be short of items while the
    // bank is full enough.
    items->itemCost = {game::ItemAmount(cfg.GetAnyItem("steel_plate"), 2)};
    b.push_back(items);
    auto unique = MakeDef("u1", BuildCategory::Decor, 1, 8, {5, 0, 0, 0});
    unique->unique = true;
    b.push_back(unique);
    // Replaces the whole list, so none of the configured buildings can be looked up in these
    // tests.
    cfg.buildings = b;
}

class BuildPanelTest : public ::testing::Test {
protected:
    BuildPanelTest() : g(Options()) {
        engine::GameObject* canvas = engine::UIBuild::CreateCanvas(g.Scene(), "Canvas", 10);
        panel = BuildPanel::CreateDefault(*canvas);
        g.Step();
    }

    // Static, because the constructor calls it to build g, before any member exists.
    static test::BuildSceneOptions Options() {
        test::BuildSceneOptions o;
        o.configure = Catalogue;
        return o;
    }

    const BuildingDefinition* Def(const std::string& id) { return g.Hub().Config().GetBuilding(id); }

    // Cards are made when the panel first opens, so a test has to open it before it asks for one.
    BuildCard* Card(const std::string& id) {
        for (BuildCard* c : panel->Cards())
            if (c->Def()->id == id) return c;
        ADD_FAILURE() << "no card " << id;
        return nullptr;
    }
    bool Shown(const std::string& id) { return Card(id)->gameObject().ActiveSelf(); }
    // Tabs are numbered like the values of BuildCategory, which is why tests may cast a category
    // to a tab.
    bool TabShown(int i) { return panel->tabButtons[static_cast<size_t>(i)]->gameObject().ActiveSelf(); }

    BuildTestScene g;
    BuildPanel* panel = nullptr;
};

TEST_F(BuildPanelTest, CardsAreMadeOnceInSortOrder) {
    EXPECT_TRUE(panel->Cards().empty());
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    panel->Open();
    std::vector<std::string> ids;
    for (BuildCard* c : panel->Cards()) ids.push_back(c->gameObject().Name());
    EXPECT_EQ(ids, (std::vector<std::string>{"Card_a2", "Card_a3", "Card_a1", "Card_b2", "Card_c3", "Card_t1", "Card_i1",
                                             "Card_u1"}));
    // Pointers are compared after reopening, so cards that were made anew would fail even with the
    // same contents.
    const std::vector<BuildCard*> first = panel->Cards();
    panel->Close();
    panel->Open();
    EXPECT_EQ(panel->Cards(), first);
    EXPECT_EQ(Card("a1")->nameText->Text(), "名a1");
}

TEST_F(BuildPanelTest, CardsAndTabsWithinReachOfTheNextLevel) {
    // Everything below counts from raft level 1: level 2 is within reach and shown locked, level 3
    // is hidden.
    ASSERT_EQ(g.Hub().RaftLevelIndex(), 1);
    panel->Open();
    EXPECT_EQ(panel->Tab(), 0);
    EXPECT_TRUE(Shown("a1"));
    EXPECT_TRUE(Shown("a2"));   // next level: shown, locked
    EXPECT_FALSE(Shown("a3"));  // two levels up: hidden
    EXPECT_FALSE(Shown("b2"));  // another tab
    EXPECT_FALSE(Card("a1")->Locked());
    EXPECT_FALSE(Card("a1")->lockOverlay->ActiveSelf());
    EXPECT_TRUE(Card("a2")->Locked());
    EXPECT_TRUE(Card("a2")->lockOverlay->ActiveSelf());
    EXPECT_EQ(Card("a2")->lockText->Text(),
              "<sprite name=\"lock\"> 木筏 Lv.2\n" + g.Hub().Config().levels[1].name + " 解锁");

    // A tab shows if at least one of its buildings is within reach, even a locked one. Living has
    // only b2 at level 2 and is shown; Defense has only c3 at level 3 and is not.
    const bool tabs[] = {true, true, false, true, true, true};  // Defense needs level 3
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TabShown(i), tabs[i]) << "tab " << i;

    panel->SetTab(1);
    EXPECT_TRUE(Shown("b2"));
    EXPECT_FALSE(Shown("a1"));
}

TEST(BuildPanelTabs, FirstTabIsShownEvenWithNothingInReach) {
    test::BuildSceneOptions o;
    // Both buildings unlock at level 5, far beyond the next level. The first tab must stay all the
    // same, so that the panel has one to show.
    o.configure = [](game::GameConfig& cfg) {
        cfg.buildings = {MakeDef("far", BuildCategory::Production, 5, 1, {1, 0, 0, 0}),
                         MakeDef("farLiving", BuildCategory::Living, 5, 2, {1, 0, 0, 0})};
    };
    BuildTestScene g(o);
    engine::GameObject* canvas = engine::UIBuild::CreateCanvas(g.Scene(), "Canvas", 10);
    BuildPanel* panel = BuildPanel::CreateDefault(*canvas);
    panel->Open();
    EXPECT_TRUE(panel->tabButtons[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(panel->tabButtons[1]->gameObject().ActiveSelf());
    for (BuildCard* c : panel->Cards()) EXPECT_FALSE(c->gameObject().ActiveSelf());
}

TEST_F(BuildPanelTest, ResearchLockShowsTheTechAndTheRefusedLook) {
    // 100 wood is far more than the price of 1, so the refused colour can come only from the
    // missing tech.
    g.SetBank({100, 0, 0, 0});
    panel->OpenTab(static_cast<int>(BuildCategory::Industry));
    BuildCard* c = Card("t1");
    ASSERT_TRUE(Shown("t1"));
    ASSERT_NE(Def("t1")->requiredTech, nullptr);
    EXPECT_TRUE(c->NeedsTech());
    EXPECT_FALSE(c->Short());
    EXPECT_TRUE(c->lockOverlay->ActiveSelf());
    EXPECT_EQ(c->lockText->Text(), "<sprite name=\"lock\"> 需要研究\n「" + Def("t1")->requiredTech->displayName + "」");
    EXPECT_EQ(c->buttonImage->Color(), c->unaffordableColor);

    // The hook answers in place of the research state. The card takes the new answer at its
    // refresh, since no frame runs here.
    game::BuildLinks::I().buildingAvailable = [](const BuildingDefinition&) { return true; };
    c->Refresh();
    EXPECT_FALSE(c->lockOverlay->ActiveSelf());
    EXPECT_EQ(c->buttonImage->Color(), c->affordableColor);
}

TEST_F(BuildPanelTest, PriceLineTurnsRedForMissingResourcesOrItems) {
    g.SetBank({100, 0, 0, 0});
    panel->Open();
    BuildCard* a1 = Card("a1");
    EXPECT_EQ(a1->costText->Text(), "<sprite name=\"wood\">10");
    EXPECT_EQ(a1->costText->Color(), BuildCard::kPriceColor);

    g.SetBank({0, 0, 0, 0});
    // Called by hand, because the panel's own refresh needs frames to pass.
    a1->Refresh();
    EXPECT_EQ(a1->costText->Color(), BuildCard::kShortColor);
    EXPECT_EQ(a1->buttonImage->Color(), a1->unaffordableColor);

    g.SetBank({100, 0, 0, 0});
    // One plate of the two needed, with wood to spare: the item alone must turn the whole price
    // line red.
    g.SetItem("steel_plate", 1);
    panel->SetTab(static_cast<int>(BuildCategory::Transport));
    BuildCard* i1 = Card("i1");
    EXPECT_EQ(i1->costText->Text(), "<sprite name=\"wood\">5\n<size=80%><color=#FF6B5B>钢板×2</color></size>");
    EXPECT_TRUE(i1->Short());
    EXPECT_EQ(i1->costText->Color(), BuildCard::kShortColor);
}

TEST_F(BuildPanelTest, CountsAndUniqueness) {
    g.SetBank({100, 0, 0, 0});
    panel->OpenTab(static_cast<int>(BuildCategory::Decor));
    // A unique building shows a word instead of a number: one while it can still be built, another
    // once it stands.
    EXPECT_EQ(Card("u1")->countText->Text(), "唯一");
    ASSERT_NE(g.Raft().PlaceBuilding(Def("u1"), {1, 1}, 1, false, true, 0), nullptr);
    Card("u1")->Refresh();
    EXPECT_EQ(Card("u1")->countText->Text(), "已建造");

    panel->SetTab(0);
    // With none built the text is empty and not a zero.
    EXPECT_EQ(Card("a1")->countText->Text(), "");
    ASSERT_NE(g.Raft().PlaceBuilding(Def("a1"), {-1, 1}, 1, false, true, 0), nullptr);
    ASSERT_NE(g.Raft().PlaceBuilding(Def("a1"), {-1, -1}, 1, false, true, 0), nullptr);
    Card("a1")->Refresh();
    EXPECT_EQ(Card("a1")->countText->Text(), "已建 2");
    // The next one costs 10 × 1.25², rounded up.
    EXPECT_EQ(Card("a1")->costText->Text(), "<sprite name=\"wood\">16");
}

struct TapCase {
    const char* id;
    game::Cost bank;
    int plates;
    // "level" and "tech" stand for longer texts that the test puts together from the configured
    // names; other values are compared as they are.
    const char* toast;  // nullptr: accepted
    float seconds;
    // True only when a bank resource is short. Locks and missing items have no counter to punch.
    bool punch;
};

// The panel fixture is already a gtest Test, so the parameter comes in through the interface and
// not through TestWithParam, which would bring a second Test base.
class BuildCardTapTest : public BuildPanelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BuildCardTapTest, RefusalsAreToastsAloneAndAcceptanceOpensPlaceMode) {
    const TapCase& c = GetParam();
    g.SetBank(c.bank);
    g.SetItem("steel_plate", c.plates);
    const BuildingDefinition* def = Def(c.id);
    panel->OpenTab(static_cast<int>(def->category));
    g.ClearRecords();
    Card(c.id)->button->Click();
    game::BuildController& build = g.Build();
    // An accepted tap makes one click sound, closes the panel and leaves build mode holding this
    // very definition.
    if (!c.toast) {
        EXPECT_TRUE(g.Toasts().empty());
        EXPECT_EQ(g.SoundRoles(), std::vector<std::string>{"click"});
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_EQ(build.Current(), game::BuildController::Mode::Place);
        EXPECT_EQ(build.Placing(), def);
        return;
    }
    std::string expected = c.toast;
    if (expected == "tech") expected = "需要先研究「" + def->requiredTech->displayName + "」";
    if (expected == "level") expected = "木筏达到 Lv.2「" + g.Hub().Config().levels[1].name + "」后解锁";
    ASSERT_EQ(g.toasts.size(), 1u);
    EXPECT_EQ(g.toasts[0].message, expected);
    EXPECT_FLOAT_EQ(g.toasts[0].seconds, c.seconds);
    // Refusals in build mode do play an error sound; the panel answers with the toast alone.
    EXPECT_TRUE(g.sounds.empty());  // no error sound from the panel
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(build.Active());
    EXPECT_EQ(g.punches.size(), c.punch ? 1u : 0u);
    EXPECT_EQ(g.Hub().Bank().ToCost(), c.bank);  // nothing is spent here
}

// The pairs sit on both sides of a limit: a1 costs 10 wood and is tried with 9 and 10, i1 needs
// two plates and is tried with one and two. Ids therefore repeat, and the index keeps the test
// names unique.
INSTANTIATE_TEST_SUITE_P(
    Cards, BuildCardTapTest,
    ::testing::Values(TapCase{"a2", {100, 0, 0, 0}, 0, "level", 2.0f, false},
                      TapCase{"t1", {100, 0, 0, 0}, 0, "tech", 2.0f, false},
                      TapCase{"i1", {100, 0, 0, 0}, 1, "缺少钢板！", 1.8f, false},
                      TapCase{"a1", {9, 0, 0, 0}, 0, "木材不足！", 1.5f, true},
                      TapCase{"a1", {10, 0, 0, 0}, 0, nullptr, 0, false},
                      TapCase{"i1", {5, 0, 0, 0}, 2, nullptr, 0, false}),
    [](const auto& p) { return std::string(p.param.id) + "_" + std::to_string(p.index); });

TEST_F(BuildPanelTest, UniqueBuildingPassesThePanelAndBuildModeRefusesIt) {
    g.SetBank({100, 0, 0, 0});
    ASSERT_NE(g.Raft().PlaceBuilding(Def("u1"), {1, 1}, 1, false, true, 0), nullptr);
    panel->OpenTab(static_cast<int>(BuildCategory::Decor));
    g.ClearRecords();
    // The panel lets the tap through and closes. Entering place mode is what refuses a second one,
    // so neither is open afterwards.
    Card("u1")->button->Click();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(g.Build().Active());
    EXPECT_EQ(g.Toasts(), std::vector<std::string>{"「名u1」只能建造一座"});
}

TEST_F(BuildPanelTest, ReopeningKeepsTheTabAndScrollsToTheTop) {
    panel->Open();
    g.ClearRecords();
    panel->tabButtons[1]->Click();
    EXPECT_EQ(panel->Tab(), 1);
    ASSERT_EQ(g.sounds.size(), 1u);
    EXPECT_EQ(g.sounds[0].role, "click");
    EXPECT_FLOAT_EQ(g.sounds[0].volume, 0.7f);
    panel->closeButton->Click();
    EXPECT_FALSE(panel->IsOpen());
    // Open keeps the tab chosen last, while OpenTab below switches to the one it names.
    panel->Open();
    EXPECT_EQ(panel->Tab(), 1);
    EXPECT_TRUE(Shown("b2"));
    // 1 is the top of the list, 0 the bottom.
    EXPECT_FLOAT_EQ(panel->scroll->VerticalNormalizedPosition(), 1.0f);
    panel->OpenTab(0);
    EXPECT_EQ(panel->Tab(), 0);
}

TEST_F(BuildPanelTest, StoreyHint) {
    panel->Open();
    // With the ground as the only storey there is nothing to choose between, so no hint is shown.
    EXPECT_EQ(panel->layerHint->Text(), "");
    // The grid adds a plate without asking its rules.
    ASSERT_NE(g.Raft().AddFloor({0, 0}, 1, false, true), nullptr);
    g.Raft().SetViewLayer(0);
    panel->Open();
    EXPECT_EQ(panel->layerHint->Text(), BuildPanel::kAllStoreys);
    g.Raft().SetViewLayer(1);
    panel->Open();
    // Storey 1 counts from 0, so the player reads it as the second.
    EXPECT_EQ(panel->layerHint->Text(), "将建在第 2 层（左侧楼层工具切换）");
}

TEST_F(BuildPanelTest, CardRectByDefinitionIdentity) {
    panel->Open();
    EXPECT_EQ(panel->CardRect(Def("a1")), Card("a1")->gameObject().GetComponent<engine::RectTransform>());
    // The copy has the same id but another address. The lookup compares addresses and must not
    // find it.
    BuildingDefinition copy = *Def("a1");
    EXPECT_EQ(panel->CardRect(&copy), nullptr);
}

TEST_F(BuildPanelTest, OpenPanelRefreshesEveryTenthFrame) {
    g.SetBank({0, 0, 0, 0});
    panel->Open();
    ASSERT_EQ(Card("a1")->costText->Color(), BuildCard::kShortColor);
    g.SetBank({100, 0, 0, 0});
    // No refresh by hand and no reopening here. Any ten frames in a row include one on which the
    // panel refreshes, whatever the frame count was before.
    g.Step(10);
    EXPECT_EQ(Card("a1")->costText->Color(), BuildCard::kPriceColor);
}

}  // namespace
