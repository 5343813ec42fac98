// The display stand panel in the real game scene: the chosen slot on
// opening, the slot taps (choose, then take back with a toast), picking a
// fish (swap on a full stand), the best-60 fish grid, the texts and the
// opening through the building panel's extra action.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Buildings/DisplayStandBuilding.h"
#include "Core/CameraController.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/SaveSystem.h"
#include "Data/FishDefinition.h"
#include "Data/GameConfig.h"
#include "Data/QualityInfo.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "UI/ItemCell.h"
#include "UI/DisplayStandPanel.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/UIPopup.h"
#include "UI/UISound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::DisplayStandBuilding;
using game::DisplayStandPanel;
using game::FishSave;
using game::ItemQuality;

// A species of each quality, registered beside the shipped catalogue.
void AddSpecies(game::GameConfig& cfg) {
    // The order has to match ItemQuality, because the index is cast to it below: "t_rare" at index
    // 2 becomes Rare and gets a display habitability of 3. Keep() repeats this list, so change
    // both together.
    const char* ids[] = {"t_common", "t_good", "t_rare", "t_epic", "t_legend"};
    for (int q = 0; q < 5; ++q) {
        auto f = std::make_shared<game::FishDefinition>();
        f->id = ids[q];
        f->displayName = std::string("鱼") + ids[q];
        f->quality = static_cast<ItemQuality>(q);
        f->category = game::ItemCategory::Fish;
        f->sellPrice = 100;
        f->displayHabitability = q + 1;
        cfg.fish.push_back(f);
    }
}

// A full game that starts from a save written by the constructor: a bare 5 × 5 raft with no fish,
// so that every stand and fish comes from the test. Popup count, input and sound listener are
// static, hence the resets at both ends.
class PanelGame : public test::HeadlessGame {
public:
    PanelGame() : HeadlessGame(MakeOptions()) {
        engine::Input::Reset();
        game::UIPopup::SetOpenCount(0);
        game::UISound::SetListener([this](const std::string& role, float, float) { sounds.push_back(role); });
        game::SaveData save = game::SaveSystem::NewGame(game::GameConfig::Load());
        save.tiles.clear();
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) save.tiles.push_back({x, y});
        save.buildings.clear();
        save.fish.clear();
        save.tutorialStep = 99;
        // The save has to be on disk before Start(), so that the game begins from it.
        WriteSaveFile(save, 1'800'000'000 - 10);
        Start();
        Step();
        if (auto* cam = Scene().FindObjectOfType<game::CameraController>()) cam->titleMode = false;
        Step(3);
        EXPECT_TRUE(Hub().Started());
        // Loops over a copy, since RemoveBuilding changes the grid's own list.
        for (game::Building* b : std::vector<game::Building*>(Hub().Raft()->Buildings())) Hub().Raft()->RemoveBuilding(b);
        Step();
        // Drops the sounds of starting up, so that tests compare only what their own taps play.
        sounds.clear();
    }
    ~PanelGame() {
        // The listener writes to the sounds member, so it is cleared here, before that member is
        // destroyed.
        game::UISound::SetListener({});
        game::UIPopup::SetOpenCount(0);
        engine::Input::Reset();
    }
    static Options MakeOptions() {
        Options o;
        o.beginWithoutTitle = true;
        o.afterBuild = [](engine::Scene& s) {
            if (auto* hub = s.FindObjectOfType<game::GameManager>(true)) {
                AddSpecies(hub->config);
                hub->beginWithoutTitle = true;
            }
        };
        return o;
    }

    DisplayStandPanel& Panel() { return *Hub().UI()->displayStandPanel; }
    // Takes the last Display definition in the catalogue and places it at level 1 on cell (1, 1).
    // The cell is fixed, so this is meant to be called once per game.
    DisplayStandBuilding* Stand() {
        const game::BuildingDefinition* def = nullptr;
        for (const auto& d : Hub().Config().buildings)
            if (d->kind == game::BuildingKind::Display) def = d.get();
        EXPECT_NE(def, nullptr);
        return dynamic_cast<DisplayStandBuilding*>(Hub().Raft()->PlaceBuilding(def, {1, 1}, 1, false, true));
    }
    // The quality must be 0 to 4, as it indexes the list directly.
    FishSave Keep(int quality, float weight) {
        const char* ids[] = {"t_common", "t_good", "t_rare", "t_epic", "t_legend"};
        return Hub().Inventory().AddFish(Hub().Config().GetFish(ids[quality]), weight, false);
    }
    bool Kept(int uid) {
        for (const FishSave& f : Hub().Inventory().Fish())
            if (f.uid == uid) return true;
        return false;
    }
    std::string SlotText(int i) { return Panel().slotTexts[static_cast<size_t>(i)]->Text(); }
    // The pointer form of any_cast gives null instead of throwing when a cell carries something
    // other than a fish.
    const FishSave* CellFish(int i) {
        return std::any_cast<FishSave>(&Panel().Cells()[static_cast<size_t>(i)]->Payload());
    }
    std::vector<std::string> sounds;
};

class DisplayStandPanelTest : public ::testing::Test {
protected:
    PanelGame g;
};

TEST_F(DisplayStandPanelTest, OpensOnTheFirstEmptySlotThroughTheUIHub) {
    DisplayStandBuilding* stand = g.Stand();
    ASSERT_NE(stand, nullptr);
    const FishSave a = g.Keep(2, 3.25f);
    stand->Put(0, a);
    g.Hub().UI()->ShowDisplayStand(stand);
    ASSERT_TRUE(g.Panel().IsOpen());
    EXPECT_EQ(g.Panel().Stand(), stand);
    // Slot 0 is filled, so the first empty one is index 1, which the hint shows counted from one
    // as 2.
    EXPECT_EQ(g.Panel().ChosenSlot(), 1);
    EXPECT_EQ(g.Panel().pickHint->Text(), "选择放到第 2 个展位的渔获：");
    EXPECT_EQ(g.SlotText(0), "鱼t_rare\n3.25kg");
    EXPECT_EQ(g.SlotText(1), "空位");
    EXPECT_TRUE(g.Panel().slotIcons[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(g.Panel().slotIcons[1]->gameObject().ActiveSelf());
    // Frames: the chosen slot gold, a filled one in its quality colour, an empty one grey.
    EXPECT_EQ(g.Panel().slotFrames[1]->Color(), glm::vec4(1.0f, 0.85f, 0.35f, 1));
    EXPECT_EQ(g.Panel().slotFrames[0]->Color(), game::QualityInfo::Color(ItemQuality::Rare));
    EXPECT_EQ(g.Panel().slotFrames[2]->Color(), glm::vec4(0.6f, 0.6f, 0.65f, 1));
    // habitability: definition + 3 for the rare fish; gold ceil(100 × 0.04 × 3) = 12.
    const int habit = stand->Def()->habitability + 3;
    EXPECT_EQ(g.Panel().infoText->Text(),
              "宜居度 +" + std::to_string(habit) +
                  "    游客打赏 <sprite name=\"gold\">12/分\n<size=80%>品质越高的鱼越吸引人。再次点击已放鱼的展位可取下。</size>");

    // A full stand opens on slot 0; another stand object is not kept.
    g.Panel().Close();
    stand->Put(1, g.Keep(0, 1));
    stand->Put(2, g.Keep(0, 1));
    g.Hub().UI()->ShowDisplayStand(stand);
    EXPECT_EQ(g.Panel().ChosenSlot(), 0);
    // A null stand does not replace the one the panel already has.
    g.Hub().UI()->ShowDisplayStand(nullptr);
    EXPECT_EQ(g.Panel().Stand(), stand);
}

// The same tap means two things: on a slot that is not chosen it only chooses, and on the chosen,
// filled slot it takes the fish back.
TEST_F(DisplayStandPanelTest, SlotTapsChooseThenTakeBack) {
    DisplayStandBuilding* stand = g.Stand();
    const FishSave a = g.Keep(1, 2.0f);
    stand->Put(0, a);
    g.Panel().Show(stand);
    ASSERT_EQ(g.Panel().ChosenSlot(), 1);
    g.sounds.clear();

    g.Panel().slotButtons[2]->Click();  // empty: only chooses
    EXPECT_EQ(g.Panel().ChosenSlot(), 2);
    g.Panel().slotButtons[0]->Click();  // filled, first tap: chooses
    EXPECT_EQ(g.Panel().ChosenSlot(), 0);
    // The fish is still there, so the first tap moved the choice and nothing else.
    EXPECT_TRUE(stand->Slot(0));
    g.Panel().slotButtons[0]->Click();  // second tap: takes it back
    EXPECT_FALSE(stand->Slot(0));
    EXPECT_TRUE(g.Kept(a.uid));
    EXPECT_EQ(g.Panel().ChosenSlot(), 0);
    EXPECT_EQ(g.SlotText(0), "空位");
    game::Toast* toast = g.Hub().UI()->toast;
    ASSERT_NE(toast, nullptr);
    // No frame is stepped after the tap, so the message may still be queued. The second half
    // accepts any waiting toast, not just this text.
    const bool toasted = (toast->Current() && *toast->Current() == "渔获放回了仓库") || toast->Waiting() > 0;
    EXPECT_TRUE(toasted);
    // One click per tap: taking a fish back plays the same role as choosing a slot.
    EXPECT_EQ(g.sounds, (std::vector<std::string>{"click", "click", "click"}));
}

// Each pick fills the chosen slot and moves the choice to an empty one while there is any. With a,
// b and c the choice goes 0, 1, 2 and then stays at 2, which makes the next pick a swap.
TEST_F(DisplayStandPanelTest, PickingPutsOnTheChosenSlotAndSwapsOnAFullStand) {
    DisplayStandBuilding* stand = g.Stand();
    const FishSave a = g.Keep(0, 1.0f);
    const FishSave b = g.Keep(0, 2.0f);
    const FishSave c = g.Keep(0, 3.0f);
    const FishSave d = g.Keep(4, 0.5f);
    g.Panel().Show(stand);
    ASSERT_EQ(g.Panel().ShownCells(), 4);

    g.Panel().OnPick(a);
    EXPECT_EQ(stand->Slot(0)->uid, a.uid);
    EXPECT_EQ(g.Panel().ChosenSlot(), 1);
    g.Panel().OnPick(b);
    g.Panel().OnPick(c);
    EXPECT_EQ(g.Panel().ChosenSlot(), 2);  // full: stays
    // Three of the four fish are on the stand, so the one cell left, index 0, is the legendary d.
    EXPECT_EQ(g.Panel().ShownCells(), 1);

    // Swap: the legendary fish replaces c, which returns to the grid.
    g.Panel().Cells()[0]->button->Click();
    EXPECT_EQ(stand->Slot(2)->uid, d.uid);
    EXPECT_EQ(g.Panel().ChosenSlot(), 2);
    EXPECT_TRUE(g.Kept(c.uid));
    // The count stays at one because d leaves the grid as c comes back.
    ASSERT_EQ(g.Panel().ShownCells(), 1);
    EXPECT_EQ(g.CellFish(0)->uid, c.uid);
    EXPECT_EQ(g.sounds.back(), "build");
}

TEST_F(DisplayStandPanelTest, GridShowsTheSixtyBestAndSkipsUnknownSpecies) {
    DisplayStandBuilding* stand = g.Stand();
    // 75 fish: 15 of each quality with rising weights.
    for (int i = 0; i < 75; ++i) g.Keep(i % 5, 1.0f + static_cast<float>(i) * 0.1f);
    // Written straight into the save, since AddFish needs a definition and this id has none. At 99
    // kg it outweighs every other fish, so weight cannot be what keeps it out.
    g.Hub().Save().fish.push_back({9999, "no_such_fish", 99.0f});
    g.Panel().Show(stand);
    ASSERT_EQ(g.Panel().ShownCells(), 60);
    for (int i = 0; i < 60; ++i) {
        const FishSave* f = g.CellFish(i);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->id, "no_such_fish");
        EXPECT_NE(f->id, "t_common") << "the 15 commons are the ones left out";
        if (i > 0) {
            const FishSave* prev = g.CellFish(i - 1);
            const int q = static_cast<int>(g.Hub().Config().GetFish(f->id)->quality);
            const int qp = static_cast<int>(g.Hub().Config().GetFish(prev->id)->quality);
            // Higher quality comes first and, within one quality, the heavier fish. Equal weights
            // may stand in either order.
            EXPECT_TRUE(qp > q || (qp == q && prev->weight >= f->weight)) << i;
        }
    }
    EXPECT_EQ(g.Panel().Cells()[0]->countText->Text(), "8.4kg");  // the heaviest legendary: 1 + 74 × 0.1

    // Fewer fish later: the surplus cells hide, none are destroyed.
    const size_t made = g.Panel().Cells().size();
    // Removing 30 of the 75 known fish leaves 45, few enough for the commons to be shown as well.
    g.Hub().Inventory().RemoveFishOfQuality(ItemQuality::Legendary, 15);
    g.Hub().Inventory().RemoveFishOfQuality(ItemQuality::Epic, 15);
    // The panel is not shown again, so the new count has to come from its own update during these
    // frames.
    g.Step(31);
    EXPECT_EQ(g.Panel().ShownCells(), 45);
    EXPECT_EQ(g.Panel().Cells().size(), made);
    // With 45 fish shown, cells 45 to 59 are surplus, and index 50 is one of them.
    EXPECT_FALSE(g.Panel().Cells()[50]->gameObject().ActiveSelf());
}

// The stand is removed while the panel is open on it. From then on the local pointer must not be
// followed, so the checks go through the panel and the inventory.
TEST_F(DisplayStandPanelTest, ADemolishedStandIsLeftAlone) {
    DisplayStandBuilding* stand = g.Stand();
    const FishSave a = g.Keep(0, 1.0f);
    g.Panel().Show(stand);
    g.Hub().Raft()->RemoveBuilding(stand);
    g.Step(31);
    EXPECT_EQ(g.Panel().Stand(), nullptr);
    // Both ways of changing a slot are tried with no stand: neither may crash or take the fish out
    // of the inventory.
    g.Panel().OnPick(a);
    g.Panel().slotButtons[0]->Click();
    EXPECT_TRUE(g.Kept(a.uid));
}

}  // namespace
