// The building info panel in the real game scene: stats now and next, the
// worker and storey line, the extra action, upgrades and their refusals
// (nothing spent), the two-press demolish with its refund, the dock that
// waits for its boat, the tenth-frame refresh, and taps on the deck.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Build/BuildController.h"
#include "Buildings/Building.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/ResourceBank.h"
#include "Core/SaveSystem.h"
#include "Data/BuildingDefinition.h"
#include "Data/GameConfig.h"
#include "Data/ItemDefinition.h"
#include "Data/ResourceInfo.h"
#include "Data/SpecialtyInfo.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Raft/RaftLinks.h"
#include "Raft/RaftTile.h"
#include "Survivors/Survivor.h"
#include "Survivors/SurvivorManager.h"
#include "UI/BuildingInfoLinks.h"
#include "UI/BuildingInfoPanel.h"
#include "UI/FloatingText.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {
// GoogleTest finds this by argument-dependent lookup, so it has to live in Cost's own namespace.
// Without it a failed comparison would not show the four amounts in a readable form.
inline void PrintTo(const Cost& c, std::ostream* os) {
    *os << "{" << c.wood << ", " << c.scrap << ", " << c.food << ", " << c.gold << "}";
}
}  // namespace game

namespace {

using game::Building;
using game::BuildingDefinition;
using game::BuildingInfoPanel;
using game::Cost;

// Builds a definition with only the fields the panel tests need. Unlock level 1 makes it available
// on any raft, and the other fields keep their defaults until the caller changes them.
std::shared_ptr<BuildingDefinition> TestDef(const std::string& id, game::BuildingKind kind, Cost cost) {
    auto d = std::make_shared<BuildingDefinition>();
    d->id = id;
    d->displayName = "名" + id;
    d->kind = kind;
    d->cost = cost;
    d->unlockLevel = 1;
    return d;
}

// Two test buildings beside the shipped catalogue: a hut (pop bonus 2,
// habitability 1, three levels) and a plain block with an odd food price.
void AddTestBuildings(game::GameConfig& cfg) {
    // The price has odd amounts, so halving it shows the rounding: 25 becomes 12, 9 becomes 4 and
    // 3 becomes 1.
    auto hut = TestDef("t_hut", game::BuildingKind::Tent, {25, 9, 0, 3});
    hut->popBonus = 2;
    hut->habitability = 1;
    hut->maxLevel = 3;
    cfg.buildings.push_back(hut);
    // Has no population bonus and no habitability, so its worker line is empty. The food price of
    // 7 adds a refund of 3 in a fourth resource.
    auto block = TestDef("t_block", game::BuildingKind::Tent, {25, 9, 7, 3});
    block->description = "一块木头";
    cfg.buildings.push_back(block);
}

// Runs the real scene for one test, with a known deck, no buildings, recorded sounds and research
// under the test's control. The popup count, links, sound listener and input are global, so the
// constructor and destructor both reset them and no test sees another's leftovers.
class InfoGame : public test::HeadlessGame {
public:
    struct Sound {
        std::string role;
        float volume;
        float pitch;
    };

    // The order matters: globals are reset and the save file is written before Start, because the
    // scene loads the file as it starts. Clearing the raft comes last, when the hub has begun
    // gameplay.
    InfoGame() : HeadlessGame(MakeOptions()) {
        engine::Input::Reset();
        game::UIPopup::SetOpenCount(0);
        game::BuildingInfoLinks::Reset();
        // The callback holds a pointer to this fixture, so the destructor has to remove it before
        // the object goes.
        game::UISound::SetListener(
            [this](const std::string& role, float volume, float pitch) { sounds.push_back({role, volume, pitch}); });
        // A 5 × 5 raft past the prologue and the tutorial, nothing built.
        game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
        save.tiles.clear();
        // x and y each run from -2 to 2, which gives 25 tiles centred on cell (0, 0). Tests may
        // build on any of these cells except the hero's.
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
        save.buildings.clear();
        save.tutorialStep = 99;
        WriteSaveFile(save, 1'800'000'000 - 10);
        Start();
        Step();
        // Takes the camera out of its title view, and the three frames that follow let it move on
        // before a test projects deck cells to the screen.
        if (auto* cam = Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        Step(3);
        // Research is whatever a test says.
        game::RaftLinks::I().hasTech = [this](game::TechFeature f) { return f == game::TechFeature::Automation && automation; };
        EXPECT_TRUE(Hub().Started());
        // Loops over a copy, because removing a building changes the raft's own list while it is
        // being walked.
        for (Building* b : std::vector<Building*>(Raft().Buildings())) Raft().RemoveBuilding(b);
        Step();
        // Drops the sounds of start-up and removal, so a test's list begins with its own actions.
        sounds.clear();
    }
    // The scene itself is torn down later, by the base class destructor, so by then no sound can
    // reach the dead listener.
    ~InfoGame() {
        game::UISound::SetListener({});
        game::BuildingInfoLinks::Reset();
        game::UIPopup::SetOpenCount(0);
        engine::Input::Reset();
    }

    // Static because the result goes to the base constructor, before this object's own members
    // exist.
    static Options MakeOptions() {
        Options o;
        o.beginWithoutTitle = true;
        // Runs once the scene is built but before it starts, so the two test buildings are in the
        // catalogue by the time anything looks them up.
        o.afterBuild = [](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) {
                AddTestBuildings(hub->config);
                hub->beginWithoutTitle = true;
            }
        };
        return o;
    }

    game::RaftGrid& Raft() { return *Hub().Raft(); }
    game::UIManager& UI() { return *Hub().UI(); }
    BuildingInfoPanel& Panel() { return *UI().buildingInfo; }
    // An unknown id is reported as a test failure and also returns null, since a function that
    // returns a value cannot use the ASSERT macros.
    const BuildingDefinition* Def(const std::string& id) {
        for (const auto& d : Hub().Config().buildings)
            if (d->id == id) return d.get();
        ADD_FAILURE() << "no building " << id;
        return nullptr;
    }
    // Places a building without the usual play conditions getting in the way, and fills in missing
    // floors first. For layer 2 it adds floor 1 and then floor 2, because an upper floor rests on
    // the one below. The result can be null after a failed check, so callers assert on it before
    // use.
    Building* Place(const std::string& id, glm::ivec2 cell, int level = 1, int layer = 0) {
        if (layer > 0)
            for (int l = 1; l <= layer; ++l)
                if (!Raft().HasTile(cell, l)) Raft().AddFloor(cell, l, false, true);
        Building* b = Raft().PlaceBuilding(Def(id), cell, level, false, true, layer);
        EXPECT_NE(b, nullptr) << id;
        return b;
    }
    // The bank is changed through Add, so each balance is moved by the difference to its target:
    // going from 30 wood to 10 adds -20.
    void SetBank(const Cost& c) {
        game::ResourceBank& bank = Hub().Bank();
        for (game::ResourceType t : {game::ResourceType::Wood, game::ResourceType::Scrap, game::ResourceType::Food,
                                     game::ResourceType::Gold})
            bank.Add(t, c[t] - bank.Get(t));
    }
    Cost Bank() {
        game::ResourceBank& bank = Hub().Bank();
        return {bank.Get(game::ResourceType::Wood), bank.Get(game::ResourceType::Scrap),
                bank.Get(game::ResourceType::Food), bank.Get(game::ResourceType::Gold)};
    }
    void SetItem(const std::string& id, int count) {
        const game::ItemDefinition* item = Hub().Config().GetAnyItem(id);
        ASSERT_NE(item, nullptr) << id;
        // Adds the difference, which is negative when the inventory already holds more than asked
        // for: a count of 0 with 3 in stock adds -3.
        Hub().Inventory().Add(item, count - Hub().Inventory().Count(item));
    }
    std::string ItemName(const std::string& id) { return Hub().Config().GetAnyItem(id)->displayName; }
    // Lets the toasts on screen run out, so the next one shows at once.
    void DrainToasts() {
        // Stops after 200 steps of 0.25 s, so 50 s of game time, and a toast that never ended
        // could not hang the test. Buildings go on producing during these frames, so set balances
        // after this call.
        for (int i = 0; i < 200 && UI().toast->Showing(); ++i) StepSeconds(0.25f);
    }
    // The toast on screen ("" for none); after DrainToasts, the newest one.
    std::string CurrentToast() { return UI().toast->Showing() ? UI().toast->Current().value_or("") : ""; }
    // Reduces the recorded sounds to their role names, so a test can compare the whole sequence
    // and notice an extra sound.
    std::vector<std::string> Roles() const {
        std::vector<std::string> out;
        for (const Sound& s : sounds) out.push_back(s.role);
        return out;
    }
    // A missing label gives a visible marker instead of a crash, so the comparison fails with a
    // readable message.
    std::string Text(engine::TextLabel* l) { return l ? l->Text() : "<none>"; }

    // One frame with a left-button press on a deck cell.
    void TapCell(glm::ivec2 cell, int layer = 0) {
        // Goes from cell to deck space, to world and then to screen, the reverse of how a tap is
        // resolved. The lift puts the point at the height the build controller picks at, so the
        // ray comes back to the same cell.
        const glm::vec3 world = Raft().Root()->TransformPoint(
            Raft().CoordToLocal(cell, layer) + glm::vec3(0.0f, game::BuildController::kPickLift, 0.0f));
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        engine::Input::FeedPointer({p.x, p.y});
        // The press gets a frame of its own, and so does the release. Without the release the
        // button would stay down and a second TapCell would not count as a new press.
        engine::Input::FeedMouseButton(engine::MouseButton::Left, true);
        Step();
        engine::Input::FeedMouseButton(engine::MouseButton::Left, false);
        Step();
    }

    std::vector<Sound> sounds;
    // Read by the research hook on each call, so changing it takes effect at once, without
    // rebuilding the scene.
    bool automation = false;
};

// --- Stats, name and stars ------------------------------------------------------------

TEST(BuildingInfoStats, NowAndNextLevelNameAndStars) {
    InfoGame g;
    struct Case {
        int level;
        std::string stats;
        int litStars;
    };
    // The hut's bonus of 2 grows by 1 a level, so level 2 shows +3 now and +4 next, while its
    // habitability stays at 1. Level 3 is the maximum and drops the green line for the next level.
    const Case cases[] = {
        {1, "人口上限 +2\n宜居度 +1\n<color=#3fae2a><size=85%>升级后：人口上限 +3  宜居度 +1</size></color>", 1},
        {2, "人口上限 +3\n宜居度 +1\n<color=#3fae2a><size=85%>升级后：人口上限 +4  宜居度 +1</size></color>", 2},
        {3, "人口上限 +4\n宜居度 +1", 3},  // the maximum: no next level
    };
    // Each case uses the next cell along row 2, so the huts of earlier cases can stay standing.
    int x = -2;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Building* b = g.Place("t_hut", {x++, 2}, c.level);
        ASSERT_NE(b, nullptr);
        BuildingInfoPanel& p = g.Panel();
        p.Show(b);
        EXPECT_TRUE(p.IsOpen());
        EXPECT_EQ(g.Text(p.nameText), "名t_hut  <size=70%>Lv." + std::to_string(c.level) + "</size>");
        EXPECT_EQ(g.Text(p.statsText), c.stats);
        ASSERT_EQ(p.stars.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            engine::Image* star = p.stars[static_cast<size_t>(i)];
            // All five star images exist, but only as many as the maximum level are shown: stars 0
            // to 2 are active for the hut and the last two are hidden.
            EXPECT_EQ(star->gameObject().ActiveSelf(), i < 3) << "star " << i;  // maxLevel 3
            // At level 2, stars 0 and 1 are white and star 2 is dimmed. The hidden ones are
            // expected in the dimmed colour too.
            const glm::vec4 want = i < c.litStars ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.3f, 0.3f, 0.3f, 0.5f);
            EXPECT_EQ(star->Color(), want) << "star " << i;
        }
    }
}

// --- Worker, habitability and storey line -------------------------------------------------

TEST(BuildingInfoWorker, LinesForEveryStaffingState) {
    InfoGame g;
    game::SurvivorManager& roster = *g.Hub().Survivors();
    // A rescue may be refused, which is fine as long as somebody is already aboard; the test only
    // needs one survivor.
    ASSERT_TRUE(roster.TryRescue(glm::vec3(0.0f)) || !roster.Active().empty());
    ASSERT_FALSE(roster.Active().empty());
    game::Survivor* person = roster.Active().back();
    const game::SurvivorSave* data = person->Data();
    ASSERT_NE(data, nullptr);
    bool working = false;
    // Captures the local by reference, so the same survivor can be switched between walking and
    // working without moving anyone.
    game::RaftLinks::I().workerWorking = [&](const game::Survivor&) { return working; };

    Building* saw = g.Place("sawmill", {1, 1});
    ASSERT_NE(saw, nullptr);
    // The best trade for a sawmill, shown after the text in both states without a worker but not
    // once someone is assigned.
    const std::string suffix = "（" + game::SpecialtyInfo::Name(game::Specialty::Crafter) + "最佳）";

    // No worker, no automation: the red call for hands.
    saw->SetWorker(nullptr);
    g.automation = false;
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*saw),
              "<color=#d04030>● 缺少工人" + suffix + "！救起更多幸存者或在名册中指派</color>");
    // No worker, automation researched: amber, unattended.
    g.automation = true;
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*saw), "<color=#e0a020>● 无人值守（自动化 50%）</color>" + suffix);
    // A worker still on the way (automation does not cover an assigned post).
    saw->SetWorker(person);
    working = false;
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*saw), "<color=#e0a020>● " + data->name + " 正在赶来</color>");
    // A worker at work: name, rank stars, trade and efficiency.
    working = true;
    // The line is put together from the survivor's own data, because name, rank and trade can
    // differ from one rescue to another. Efficiency is printed with two decimals.
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*saw),
              "<color=#3fae2a>● " + data->name + " " + game::SpecialtyInfo::Stars(data->rank) + " " +
                  game::SpecialtyInfo::Name(data->specialty) + "  效率×" +
                  engine::Format("{0:0.00}", static_cast<double>(saw->EfficiencyPercent())) + "</color>");
    // Takes the survivor off the post again before the other buildings are placed.
    saw->SetWorker(nullptr);

    // Buildings without workers show their habitability, or nothing.
    Building* flowers = g.Place("flower_bed", {-1, 1});
    Building* turbine = g.Place("wind_turbine", {-1, -1});
    Building* planter = g.Place("planter", {1, -1});
    Building* block = g.Place("t_block", {0, -1});
    ASSERT_TRUE(flowers && turbine && planter && block);
    // Compared with the building's own contribution, which may depend on its surroundings, so a
    // fixed number would tie the test to the layout.
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*flowers), "宜居度 +" + std::to_string(flowers->HabitabilityContribution()));
    // A negative value carries its own minus sign, with no plus in front of it.
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*turbine), "宜居度 -1");
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*planter), "宜居度 +1");
    // Zero habitability gives an empty line, not "+0".
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*block), "");

    // The panel shows the line it computes.
    g.Panel().Show(flowers);
    EXPECT_EQ(g.Text(g.Panel().workerText), BuildingInfoPanel::WorkerLine(*flowers));
}

TEST(BuildingInfoWorker, StoreyPrefixAboveTheGroundOnly) {
    InfoGame g;
    Building* ground = g.Place("wind_turbine", {2, 0});
    // Placed on layer 2, for which Place first adds the two floors below it. The ground building
    // next to it has the same definition, so only the storey can change the text.
    Building* high = g.Place("wind_turbine", {2, 1}, 1, 2);
    ASSERT_TRUE(ground && high);
    ASSERT_EQ(high->Tile()->Layer(), 2);
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*ground), "宜居度 -1");
    // Storeys are counted from 1 and layers from 0, so layer 2 reads as the third storey.
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*high), "第 3 层  宜居度 -1");
    Building* plain = g.Place("t_block", {2, -1}, 1, 1);
    ASSERT_NE(plain, nullptr);
    // The prefix stands even when nothing follows, so its two separating spaces remain at the end.
    EXPECT_EQ(BuildingInfoPanel::WorkerLine(*plain), "第 2 层  ");
}

// --- Extra action ---------------------------------------------------------------------------

TEST(BuildingInfoExtra, ActionFollowsTheKindAndTheColony) {
    InfoGame g;
    struct Case {
        std::string id;
        bool colony;
        std::string wording;  // "" = no button
    };
    const Case cases[] = {
        {"research_lab", false, "科技树"}, {"harbor", false, "远航"},     {"fish_display", false, "摆放渔获"},
        {"sawmill", false, ""},            {"sawmill", true, "指派工人"}, {"planter", true, ""},
    };
    // Remembered because each case overwrites the raft level to lock or unlock the colony; it is
    // put back after the loop.
    const int level = g.Hub().Save().raftLevel;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + (c.colony ? " colony" : ""));
        // The first five cases fill row -2 from x = -2 to 2, and the sixth, with n = 5, wraps to
        // (-2, 2). No case lands on an occupied cell.
        const glm::ivec2 cell{-2 + n % 5, n < 5 ? -2 : 2};
        ++n;
        // The colony follows from the raft level alone here, so setting the level switches it. The
        // sawmill appears with both settings: only the unlocked colony gives it a button.
        g.Hub().Save().raftLevel = c.colony ? g.Hub().Config().colonyUnlockLevel : 1;
        ASSERT_EQ(g.Hub().Survivors()->ColonyUnlocked(), c.colony);
        Building* b = g.Place(c.id, cell);
        ASSERT_NE(b, nullptr);
        g.Panel().Show(b);
        EXPECT_EQ(g.Panel().extraButton->gameObject().ActiveSelf(), !c.wording.empty());
        if (!c.wording.empty()) {
            EXPECT_EQ(g.Text(g.Panel().extraText), c.wording);
        }
    }
    g.Hub().Save().raftLevel = level;
}

TEST(BuildingInfoExtra, TheRosterButtonClosesAndOpensTheRoster) {
    InfoGame g;
    g.Hub().Save().raftLevel = g.Hub().Config().colonyUnlockLevel;
    Building* saw = g.Place("sawmill", {1, 0});
    ASSERT_NE(saw, nullptr);
    // Cleared first, so that finding it set afterwards shows the roster was really opened by this
    // click.
    g.UI().SetSurvivorsSeen(false);
    g.Panel().Show(saw);
    g.sounds.clear();
    g.Panel().extraButton->Click();
    EXPECT_FALSE(g.Panel().IsOpen());
    EXPECT_TRUE(g.UI().SurvivorsSeen());
    // Only the first sound is checked, since opening the roster may add sounds of its own.
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.front().role, "click");
}

// --- Upgrades -------------------------------------------------------------------------------

TEST(BuildingInfoUpgrade, PaidUpgradeRaisesTheLevelWithFeedback) {
    InfoGame g;
    Building* b = g.Place("planter", {1, 0});
    ASSERT_NE(b, nullptr);
    const Cost price = b->UpgradeCost();
    // Ten wood more than the price, and nothing else. The balance of exactly 10 afterwards shows
    // that the upgrade was charged once and in full.
    g.SetBank({price.wood + 10, 0, 0, 0});
    g.Panel().Show(b);
    EXPECT_TRUE(g.Panel().UpgradeAffordable());
    EXPECT_EQ(g.Panel().upgradeImage->Color(), g.Panel().affordableColor);
    g.sounds.clear();
    g.Panel().upgradeButton->Click();

    EXPECT_EQ(b->Level(), 2);
    EXPECT_EQ(g.Bank(), (Cost{10, 0, 0, 0}));
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.front().role, "upgrade");
    EXPECT_FLOAT_EQ(g.sounds.front().volume, 1.0f);
    EXPECT_FLOAT_EQ(g.sounds.front().pitch, 0.05f);
    bool floated = false;
    // Inactive objects are searched as well, so a floating text that is not active at the moment
    // is still found.
    for (game::FloatingText* ft : g.Scene().FindObjectsOfType<game::FloatingText>(true))
        if (ft->label && ft->label->Text() == "升级 Lv.2！") floated = true;
    EXPECT_TRUE(floated);
    // Redrawn at once: the new level and the next price.
    EXPECT_EQ(g.Text(g.Panel().nameText), g.Def("planter")->displayName + "  <size=70%>Lv.2</size>");
    // The 10 wood left over do not cover the next level, so the button has to change colour in the
    // same click, without waiting for the periodic refresh.
    EXPECT_FALSE(g.Panel().UpgradeAffordable());
    EXPECT_EQ(g.Panel().upgradeImage->Color(), g.Panel().unaffordableColor);
}

// Every refusal plays the error sound, names its reason (or nothing at the
// maximum level) and spends nothing.
TEST(BuildingInfoUpgrade, RefusalsSpendNothingAndSayWhy) {
    InfoGame g;
    struct Case {
        std::string name;
        // A function and not a finished building, because the raft is cleared before each case and
        // the case then sets up its own stock, floors and building.
        std::function<Building*()> make;
        std::string button;  // expected upgrade wording ("" = a price)
        std::string toast;   // "" = none
    };
    // Taken from the catalogue, so the expected toast follows the item's display name.
    const std::string steel = g.ItemName("steel_plate");
    const Case cases[] = {
        {"short of wood",
         [&] {
             return g.Place("planter", {1, 0});
         },
         "", game::ResourceInfo::Name(game::ResourceType::Wood) + "不足！"},
        {"maximum level",
         [&] {
             g.SetBank({0, 0, 0, 0});
             return g.Place("planter", {1, 1}, 5);
         },
         "已满级", ""},
        {"plate above the tower",
         [&] {
             g.SetBank({0, 0, 0, 0});
             g.Raft().AddFloor({-1, 0}, 1, false, true);
             return g.Place("tower", {-1, 0});
         },
         "上方有楼板，无法加高", "塔楼正上方已经有楼板了"},
        {"tower without steel",
         [&] {
             g.SetItem("steel_plate", 0);
             return g.Place("tower", {-2, -2}, 2);
         },
         "", "缺少" + steel + "！"},
        {"tower at its top, next items lacking",
         [&] {
             g.SetBank({0, 0, 0, 0});
             g.SetItem("steel_plate", 0);
             return g.Place("tower", {2, 2}, 5);
         },
         "已满级", "缺少" + steel + "！"},
    };
    // Each round clears the raft, builds the case, lets old toasts run out, sets the balance, and
    // only then records level and bank and presses the button. The two refusals without a toast
    // differ from the rest only in the empty text expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy again, since the raft's list shrinks with each removal.
        for (Building* b : std::vector<Building*>(g.Raft().Buildings())) g.Raft().RemoveBuilding(b);
        g.Step();
        Building* b = c.make();
        ASSERT_NE(b, nullptr);
        g.DrainToasts();  // achievements of the new building come and go
        // The balance is set after the frames above, which produce.
        if (c.name == "short of wood") g.SetBank({b->UpgradeCost().wood - 1, 0, 0, 0});
        // The full price is in the bank, so steel is the only thing missing. With an empty bank
        // the toast might name a resource instead.
        if (c.name == "tower without steel") g.SetBank(b->UpgradeCost());
        const int level = b->Level();
        const Cost bank = g.Bank();
        g.Panel().Show(b);
        // An empty wording means the button shows a price, which depends on the catalogue and is
        // left unchecked.
        if (!c.button.empty()) {
            EXPECT_EQ(g.Text(g.Panel().upgradeText), c.button);
        }
        EXPECT_FALSE(g.Panel().UpgradeAffordable());
        g.sounds.clear();
        g.Panel().upgradeButton->Click();
        EXPECT_EQ(b->Level(), level);
        EXPECT_EQ(g.Bank(), bank);
        // The whole list is compared, so a click sound before the error would fail the test as
        // well.
        EXPECT_EQ(g.Roles(), std::vector<std::string>{"error"});
        // A planter at its maximum expects no toast even with an empty bank, so the level is
        // looked at before the price. A tower at its top still names the missing steel.
        EXPECT_EQ(g.CurrentToast(), c.toast);
        EXPECT_TRUE(g.Panel().IsOpen());
    }
}

TEST(BuildingInfoUpgrade, TowerIsRaisedAndShowsItsItems) {
    InfoGame g;
    Building* tower = g.Place("tower", {-1, 1}, 2);
    ASSERT_NE(tower, nullptr);
    // The test relies on a tower that costs items from level 2 on; without them, the unaffordable
    // state below would have no cause.
    ASSERT_FALSE(tower->UpgradeItems().empty());
    g.SetBank(tower->UpgradeCost());
    g.SetItem("steel_plate", 0);
    g.SetItem("coral_concrete", 0);
    g.Panel().Show(tower);
    const std::string text = g.Text(g.Panel().upgradeText);
    // Finding the text at position 0 makes this a prefix check; the amounts after it come from the
    // catalogue. The text is added to the message in case of failure.
    EXPECT_EQ(text.rfind("加高  ", 0), 0u) << text;
    EXPECT_NE(text.find(g.ItemName("steel_plate")), std::string::npos) << text;
    EXPECT_FALSE(g.Panel().UpgradeAffordable());  // the plates are lacking

    // Adds exactly the amounts asked for, so a steel count of 0 after the upgrade shows that all
    // of it was used.
    for (const game::ItemAmount& it : tower->UpgradeItems()) g.Hub().Inventory().Add(it.item, it.amount);
    // Called by hand because no frame runs here, so the periodic redraw has no chance to pick up
    // the new items.
    g.Panel().Refresh();
    EXPECT_TRUE(g.Panel().UpgradeAffordable());
    g.Panel().Upgrade();
    EXPECT_EQ(tower->Level(), 3);
    EXPECT_EQ(g.Hub().Inventory().Count("steel_plate"), 0);
}

// --- Demolition -------------------------------------------------------------------------------

TEST(BuildingInfoDemolish, RefundIsHalfTheBasePriceRoundedDown) {
    struct Case {
        Cost base, refund;
    };
    // Each resource is halved and rounded down separately: 25, 9, 7 and 3 give 12, 4, 3 and 1, and
    // a price of a single wood gives back nothing.
    const Case cases[] = {
        {{25, 9, 0, 3}, {12, 4, 0, 1}},
        {{25, 9, 7, 3}, {12, 4, 3, 1}},
        {{1, 0, 0, 0}, {0, 0, 0, 0}},
        {{400, 250, 0, 0}, {200, 125, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildingInfoPanel::Refund(c.base), c.refund);
}

TEST(BuildingInfoDemolish, TwoPressesRemoveTheBuildingAndRefund) {
    InfoGame g;
    // Three built and the last raised to level 3: the refund ignores both.
    g.Place("t_block", {-2, 0});
    g.Place("t_block", {-2, 1});
    Building* b = g.Place("t_block", {-1, 1}, 3);
    ASSERT_NE(b, nullptr);
    // With 100 of each, the refund can be read straight off the balance. Half of {25, 9, 7, 3}
    // rounded down makes 112, 104, 103 and 101.
    g.SetBank({100, 100, 100, 100});
    BuildingInfoPanel& p = g.Panel();
    p.Show(b);
    EXPECT_EQ(g.Text(p.demolishText), "拆除");
    g.sounds.clear();

    // The first press only arms the button: the building and the balance stay as they were, and
    // the label asks for confirmation.
    p.demolishButton->Click();
    EXPECT_TRUE(p.ConfirmDemolish());
    EXPECT_EQ(g.Text(p.demolishText), "确认拆除？");
    EXPECT_EQ(g.Raft().BuildingAt({-1, 1}, 0), b);
    EXPECT_EQ(g.Bank(), (Cost{100, 100, 100, 100}));
    EXPECT_EQ(g.Roles(), std::vector<std::string>{"click"});

    // A new Show clears the pending confirmation, also for the same building.
    p.Show(b);
    EXPECT_FALSE(p.ConfirmDemolish());
    EXPECT_EQ(g.Text(p.demolishText), "拆除");
    // Arms the button again after Show has cleared it, so the next call is the confirming one.
    p.Demolish();

    g.sounds.clear();
    p.Demolish();
    EXPECT_EQ(g.Raft().BuildingAt({-1, 1}, 0), nullptr);
    EXPECT_EQ(g.Bank(), (Cost{112, 104, 103, 101}));
    // The panel lets go of its target in the same call that removes the building, so no later
    // handler can reach the destroyed object.
    EXPECT_EQ(p.Target(), nullptr);
    EXPECT_FALSE(p.IsOpen());
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.front().role, "build");
    EXPECT_FLOAT_EQ(g.sounds.front().volume, 0.7f);
    g.Step();
    // With the building gone the handlers do nothing.
    p.Upgrade();
    // The unchanged balance below shows that a further press on a stale panel does not refund a
    // second time.
    p.Demolish();
    p.Extra();
    EXPECT_EQ(g.Bank(), (Cost{112, 104, 103, 101}));
}

TEST(BuildingInfoDemolish, DockWaitsForItsBoatWithoutANewFirstPress) {
    InfoGame g;
    Building* dock = g.Place("harbor", {2, 0});
    ASSERT_NE(dock, nullptr);
    bool away = true;
    // Compares addresses, so only this one dock is reported busy, and only while the captured flag
    // is set.
    game::BuildingInfoLinks::I().vehicleBusy = [&](const Building& d) { return &d == dock && away; };
    g.SetBank({0, 0, 0, 0});
    BuildingInfoPanel& p = g.Panel();
    p.Show(dock);
    // The first press arms the button. The frames that follow in DrainToasts must not disarm it,
    // since the next press is expected to be treated as the confirmation.
    p.Demolish();
    g.DrainToasts();
    g.sounds.clear();
    p.Demolish();  // refused: the boat is out
    EXPECT_EQ(g.Raft().BuildingAt({2, 0}, 0), dock);
    // The refusal leaves the confirmation pending, so one press is enough once the boat is back.
    EXPECT_TRUE(p.ConfirmDemolish());
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(g.Roles(), std::vector<std::string>{"error"});
    EXPECT_EQ(g.CurrentToast(), "船还在远航，等它回来再拆");
    // Starting from an empty bank, any refund paid by the refused press would show here. It also
    // makes the final balance equal to the refund alone.
    EXPECT_EQ(g.Bank(), (Cost{0, 0, 0, 0}));

    away = false;
    p.Demolish();  // the boat is back: the armed button goes through
    EXPECT_EQ(g.Raft().BuildingAt({2, 0}, 0), nullptr);
    // The expected refund comes from the definition's base price, so the test holds whatever the
    // catalogue asks for a harbor.
    EXPECT_EQ(g.Bank(), BuildingInfoPanel::Refund(g.Def("harbor")->cost));
}

// --- Lifecycle ----------------------------------------------------------------------------------

TEST(BuildingInfoLifecycle, RedrawsOnEveryTenthFrameAndClosesWhenTheBuildingGoes) {
    InfoGame g;
    Building* b = g.Place("t_block", {1, 0});
    ASSERT_NE(b, nullptr);
    g.SetBank({0, 0, 0, 0});
    BuildingInfoPanel& p = g.Panel();
    p.Show(b);
    ASSERT_FALSE(p.UpgradeAffordable());
    // Wait until the next frame is a tenth one, plus a frame of margin.
    while ((engine::Time::FrameCount() + 2) % BuildingInfoPanel::kRefreshEvery != 0) g.Step();
    // The wait above ends two frames before a refresh. With an interval of 10 that is frame 28,
    // for example: the next Step is frame 29 and must still show the old state, and the one after
    // it is frame 30 and redraws.
    g.SetBank({1e6, 1e6, 1e6, 1e6});
    g.Step();
    EXPECT_FALSE(p.UpgradeAffordable()) << "frame " << engine::Time::FrameCount();
    g.Step();
    ASSERT_EQ(engine::Time::FrameCount() % BuildingInfoPanel::kRefreshEvery, 0);
    EXPECT_TRUE(p.UpgradeAffordable());

    // Another system removes the building: the panel closes on its own.
    g.Raft().RemoveBuilding(b);
    // The panel is not told about the removal; it has to notice in its own update that its
    // building is gone.
    g.Step(2);
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(p.Target(), nullptr);

    // Null is accepted and opens nothing, so callers need no check of their own.
    p.Show(nullptr);  // nothing to show: stays closed
    EXPECT_FALSE(p.IsOpen());
}

TEST(BuildingInfoLifecycle, CloseButtonCloses) {
    InfoGame g;
    Building* b = g.Place("planter", {1, 0});
    ASSERT_NE(b, nullptr);
    // Opened through the UI manager this time, the way the game does it, so the modal state can be
    // checked along with the panel.
    g.UI().ShowBuildingInfo(b);
    EXPECT_TRUE(g.Panel().IsOpen());
    EXPECT_TRUE(g.UI().IsModalOpen());
    g.Panel().closeButton->Click();
    EXPECT_FALSE(g.Panel().IsOpen());
}

// --- Taps on the deck -------------------------------------------------------------------------------

TEST(BuildingInfoTap, TapOnABuildingOpensItsPanelOtherCellsDoNot) {
    InfoGame g;
    Building* b = g.Place("planter", {1, 0});
    ASSERT_NE(b, nullptr);
    // A few frames let the new building and the camera settle before cells are projected to the
    // screen.
    g.Step(5);
    BuildingInfoPanel& p = g.Panel();

    // The two cells that must not react come first, while the panel is closed; an open panel could
    // cover the deck and take the tap itself.
    g.TapCell(game::RaftGrid::HeroCoord);  // the hero's cell: no panel
    EXPECT_FALSE(p.IsOpen());
    g.TapCell({-1, 0});  // an empty deck cell: no panel
    EXPECT_FALSE(p.IsOpen());

    // The same kind of tap now hits the planter, so the misses above were not caused by taps that
    // never reached the deck.
    g.TapCell({1, 0});
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.Target(), b);
    EXPECT_EQ(g.Text(p.nameText), g.Def("planter")->displayName + "  <size=70%>Lv.1</size>");
}

}  // namespace
