// The display stand: the exact state string and its safe loading, putting
// and taking fish, demolition, tips on scaled time, habitability and the
// fish models' scale.
#include <clocale>
#include <cmath>
#include <string>

#include "Core/SaveData.h"
#include "Data/RaftLevel.h"
#include "DisplayFixture.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/TutorialController.h"
#include "Data/FishDefinition.h"
#include "Fishing/FishModels.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "engine/render/MeshRenderer.h"

namespace {

using game::DisplayStandBuilding;
using game::ItemQuality;
using test::DisplayFixture;

class DisplayStandTest : public DisplayFixture {};

TEST_F(DisplayStandTest, PlacedStandGetsItsClassAndStartsEmpty) {
    DisplayStandBuilding* stand = Place();
    ASSERT_NE(stand, nullptr);
    // Two separators are written even when nothing is shown, because an entry's position in the
    // text is its slot number.
    EXPECT_EQ(stand->SaveState(), "||");
    EXPECT_FLOAT_EQ(stand->TipTimer(), 30.0f);
    for (int i = 0; i < DisplayStandBuilding::Slots; ++i) {
        EXPECT_FALSE(stand->Slot(i));
        EXPECT_NE(stand->mounts[static_cast<size_t>(i)], nullptr);
        EXPECT_NE(stand->fishMeshes[static_cast<size_t>(i)], nullptr);
        EXPECT_NE(stand->labels[static_cast<size_t>(i)], nullptr);
    }
    // An index just outside 0 to 2 reads as an empty slot instead of reaching past the array.
    EXPECT_FALSE(stand->Slot(-1));
    EXPECT_FALSE(stand->Slot(3));
}

// Both weights are exact in binary, so the expected text has no rounding in it. The empty middle
// entry is what keeps the second fish in slot 2 after loading.
TEST_F(DisplayStandTest, StateStringIsExactAndRoundTrips) {
    game::FishDefinition* cod = Species("cod");
    DisplayStandBuilding* stand = Place();
    const game::FishSave a = Keep(cod, 3.5f);
    const game::FishSave b = Keep(cod, 1.25f);
    stand->Put(0, a);
    stand->Put(2, b);
    const std::string expected = std::to_string(a.uid) + ":cod:3.5||" + std::to_string(b.uid) + ":cod:1.25";
    EXPECT_EQ(stand->SaveState(), expected);

    DisplayStandBuilding* copy = Place({1, 0});
    copy->LoadState(stand->SaveState());
    EXPECT_EQ(copy->SaveState(), expected);
    // Asserted rather than expected, since the lines below dereference the optional.
    ASSERT_TRUE(copy->Slot(0));
    EXPECT_EQ(copy->Slot(0)->uid, a.uid);
    EXPECT_FLOAT_EQ(copy->Slot(0)->weight, 3.5f);
    EXPECT_FALSE(copy->Slot(1));
    // Loading never puts the fish into the inventory as well.
    EXPECT_FALSE(Kept(a.uid));
}

TEST_F(DisplayStandTest, FishSurviveTheRaftsSaveAndRebuild) {
    game::FishDefinition* cod = Species("cod");
    DisplayStandBuilding* stand = Place();
    const game::FishSave a = Keep(cod, 4.75f);
    stand->Put(1, a);
    game::SaveData save;
    // WriteTo puts each building's state string into its data field, and Build makes new building
    // objects from it. The old pointer must not be used after Build, so the stand is fetched again
    // from the grid.
    grid->WriteTo(save);
    ASSERT_EQ(save.buildings.size(), 1u);
    EXPECT_EQ(save.buildings[0].data, "|" + std::to_string(a.uid) + ":cod:4.75|");
    grid->Build(save);
    ASSERT_EQ(grid->Buildings().size(), 1u);
    auto* rebuilt = dynamic_cast<DisplayStandBuilding*>(grid->Buildings().front());
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_TRUE(rebuilt->Slot(1));
    EXPECT_EQ(rebuilt->Slot(1)->uid, a.uid);
    EXPECT_FLOAT_EQ(rebuilt->Slot(1)->weight, 4.75f);
    EXPECT_FALSE(Kept(a.uid));
}

TEST_F(DisplayStandTest, LoadStateKeepsGoodEntriesAndSkipsBadOnes) {
    Species("cod");
    struct Case {
        const char* data;
        const char* saved;  // SaveState after loading into an empty stand
        const char* why;
    };
    // Entries are split at the bars and judged one by one. A bad uid or a missing part costs that
    // slot alone, while a bad weight costs only the weight. In "x:cod:1||3:cod:2" the first entry
    // is dropped, the second is empty and the third still lands in slot 2.
    const Case cases[] = {
        {"", "||", "the empty text is an empty stand"},
        {"||", "||", "three empty entries"},
        {"5:cod", "||", "uid and id only: the slot stays empty"},
        {"x:cod:1||3:cod:2", "||3:cod:2", "a non-numeric uid skips only its slot"},
        {"7:cod:abc|8:cod:1|", "7:cod:0|8:cod:1|", "an unreadable weight loads as 0"},
        {"7:cod:3.5", "7:cod:3.5||", "fewer parts fill only the first slots"},
        {"1:cod:1|2:cod:1|3:cod:1|4:cod:1", "1:cod:1|2:cod:1|3:cod:1", "a fourth entry is ignored"},
        {"9:gone:2||", "9:gone:2||", "an unknown species keeps its record"},
        {"7:cod:nan|8:cod:inf|", "7:cod:0|8:cod:0|", "non-finite weights are unreadable"},
        {"garbage", "||", "no separators at all"},
    };
    int i = 0;  // one stand per case, along the raft's front and back rows
    for (const Case& c : cases) {
        // Gives each case its own cell: i = 7 goes to x = 7 % 5 - 2 = 0 in the row y = 2. The ten
        // cases fill both rows, so an eleventh would land on a taken cell and needs a new rule
        // here.
        DisplayStandBuilding* stand = Place({i % 5 - 2, i < 5 ? -2 : 2});
        ASSERT_NE(stand, nullptr) << c.why;
        stand->LoadState(c.data);
        EXPECT_EQ(stand->SaveState(), c.saved) << c.why;
        ++i;
    }
}

TEST_F(DisplayStandTest, WeightsIgnoreTheProcessLocale) {
    Species("cod");
    // Copied into a string because a later setlocale call may overwrite the buffer this pointer
    // refers to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // German is tried first and French only when that fails. A failed setlocale returns null and
    // leaves the locale as it was, so the checks below still run without either.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    DisplayStandBuilding* stand = Place();
    stand->LoadState("4:cod:3.5||");
    ASSERT_TRUE(stand->Slot(0));
    EXPECT_FLOAT_EQ(stand->Slot(0)->weight, 3.5f);
    EXPECT_EQ(stand->SaveState(), "4:cod:3.5||");
    // 12.34 has no exact float value, so this also checks that the text is rounded to the short
    // form and not printed with stray digits.
    EXPECT_EQ(DisplayStandBuilding::FormatWeight(12.34f), "12.34");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, old.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked under the default one";
}

TEST_F(DisplayStandTest, PutTakesFromInventoryAndTakeGivesBack) {
    game::FishDefinition* cod = Species("cod");
    DisplayStandBuilding* stand = Place();
    const game::FishSave a = Keep(cod, 2.0f);
    const game::FishSave b = Keep(cod, 3.0f);

    stand->Put(1, a);
    ASSERT_TRUE(stand->Slot(1));
    EXPECT_EQ(stand->Slot(1)->uid, a.uid);
    EXPECT_FALSE(Kept(a.uid));

    // An occupied slot hands its fish back first.
    stand->Put(1, b);
    EXPECT_EQ(stand->Slot(1)->uid, b.uid);
    EXPECT_TRUE(Kept(a.uid));
    EXPECT_FALSE(Kept(b.uid));

    stand->Take(1);
    EXPECT_FALSE(stand->Slot(1));
    EXPECT_TRUE(Kept(b.uid));
    stand->Take(1);  // empty: nothing
    // Two fish went in and two are left, so neither the swap nor the second Take made a copy.
    EXPECT_EQ(Items().Fish().size(), 2u);
}

// A save whose kept fish shares a uid with a fish on the stand (an old or
// edited save): taking the stand's fish back loses neither of them.
TEST_F(DisplayStandTest, TakingBackAFishWhoseUidIsKeptLosesNoFish) {
    game::FishDefinition* cod = Species("cod");
    DisplayStandBuilding* stand = Place();
    const game::FishSave shown = Keep(cod, 2.0f);
    stand->Put(0, shown);
    ASSERT_FALSE(Kept(shown.uid));
    // Written straight into the save's list, which the inventory reads, because the clash has to
    // be made by hand: the uid was freed when the fish went onto the stand.
    Hub().Save().fish.push_back({shown.uid, "cod", 4.0f});  // the colliding entry
    stand->Take(0);
    ASSERT_EQ(Items().Fish().size(), 2u);
    // One of the two has to get a different uid on the way back. The sum below, 2 + 4 = 6, then
    // shows that neither record replaced the other.
    EXPECT_NE(Items().Fish()[0].uid, Items().Fish()[1].uid);
    float total = 0;
    for (const game::FishSave& f : Items().Fish()) total += f.weight;
    EXPECT_FLOAT_EQ(total, 6.0f) << "both fish are kept";
}

TEST_F(DisplayStandTest, PutRefusesWhatItCannotHoldOrStore) {
    game::FishDefinition* cod = Species("cod");
    // The id holds both separators of the state string, so an entry written with it would be split
    // in the wrong places on loading.
    game::FishDefinition* odd = Species("odd:fish|x");
    DisplayStandBuilding* stand = Place();
    const game::FishSave a = Keep(cod, 2.0f);
    const game::FishSave bad = Keep(odd, 1.0f);

    // The two indexes lie directly on either side of the valid range 0 to 2, and the third call
    // passes no fish. All three must leave stand and inventory untouched.
    stand->Put(-1, a);
    stand->Put(3, a);
    stand->Put(0, std::nullopt);
    EXPECT_EQ(stand->SaveState(), "||");
    EXPECT_TRUE(Kept(a.uid));

    // Not in the inventory (already shown elsewhere): the slot stays empty,
    // and what was there goes back.
    stand->Put(0, a);
    game::FishSave ghost = a;
    stand->Put(2, ghost);
    EXPECT_FALSE(stand->Slot(2));
    EXPECT_EQ(stand->Slot(0)->uid, a.uid);

    // An id the state string cannot hold stays in the inventory.
    stand->Put(1, bad);
    EXPECT_FALSE(stand->Slot(1));
    EXPECT_TRUE(Kept(bad.uid));
}

TEST_F(DisplayStandTest, DemolitionReturnsEveryFish) {
    game::FishDefinition* cod = Species("cod");
    DisplayStandBuilding* stand = Place();
    const game::FishSave a = Keep(cod, 2.0f);
    const game::FishSave b = Keep(cod, 3.0f);
    stand->Put(0, a);
    stand->Put(2, b);
    grid->RemoveBuilding(stand);
    // The fish are looked for only after a step, which gives the removal a frame to complete.
    game->Step();
    EXPECT_TRUE(Kept(a.uid));
    EXPECT_TRUE(Kept(b.uid));
}

TEST_F(DisplayStandTest, GoldPerMinuteAndTipsOnScaledTime) {
    game::FishDefinition* common = Species("common", 100, ItemQuality::Common);
    game::FishDefinition* rare = Species("rare", 100, ItemQuality::Rare);
    DisplayStandBuilding* stand = Place();
    stand->Put(0, Keep(common, 1.0f));
    stand->Put(1, Keep(rare, 1.0f));
    // Empty entries leave the filled slots alone, so this adds a third fish in slot 2 without
    // clearing the first two.
    stand->LoadState("||99:unknown:1");  // earns nothing
    EXPECT_DOUBLE_EQ(stand->GoldPerMinute(), 16.0);

    // Divides the raft level's own factor out of the total multiplier, so tips do not grow with
    // the level. With a total of 1.8 and a level factor of 1.5 the ratio is 1.2. The lower bound
    // of 1 keeps a factor of zero from being divided by.
    const double ratio =
        Hub().ItemValueMultiplier() / std::max(1.0, static_cast<double>(Hub().LevelData().itemValueMul));
    // 16 gold a minute over a 30 second period is 8, scaled by the ratio and rounded up to whole
    // gold.
    const double tip = std::ceil(8.0 * ratio);

    // Double speed: 30 scaled seconds pass in 15 unscaled ones.
    engine::Time::SetTimeScale(2.0f);
    // 14 seconds at double speed are 28 scaled ones, just short of a tip. The next 1.2 bring it to
    // 30.4, so one tip is paid and the timer starts again a little under 30.
    game->StepSeconds(14.0f);
    EXPECT_DOUBLE_EQ(Bank().Get(game::ResourceType::Gold), 0.0);
    game->StepSeconds(1.2f);
    EXPECT_DOUBLE_EQ(Bank().Get(game::ResourceType::Gold), tip);
    ASSERT_FALSE(floated.empty());
    EXPECT_FLOAT_EQ(floated.back().size, 0.7f);
    EXPECT_GT(stand->TipTimer(), 28.0f);

    // An empty stand tips nothing and shows nothing.
    stand->Take(0);
    stand->Take(1);
    const size_t shown = floated.size();
    // 32 scaled seconds, longer than a whole period, so a tip would have come due if the stand
    // still earned one.
    game->StepSeconds(16.0f);
    EXPECT_DOUBLE_EQ(Bank().Get(game::ResourceType::Gold), tip);
    EXPECT_EQ(floated.size(), shown);
}

TEST_F(DisplayStandTest, HabitabilityCountsKnownSpeciesWithoutLevelBonus) {
    game::FishDefinition* a = Species("a", 10, ItemQuality::Common, 3);
    game::FishDefinition* b = Species("b", 10, ItemQuality::Epic, 1);
    // Placed at level 5 on purpose: the base of 2 must stay the same at a high building level.
    DisplayStandBuilding* stand = Place({1, 1}, 5);
    EXPECT_EQ(stand->HabitabilityContribution(), 2);
    stand->Put(0, Keep(a, 1.0f));
    stand->Put(1, Keep(b, 1.0f));
    // The base of 2 plus each species' own value, 3 and 1, whatever its quality.
    EXPECT_EQ(stand->HabitabilityContribution(), 2 + 3 + 1);
    stand->LoadState("||5:gone:1");
    EXPECT_EQ(stand->HabitabilityContribution(), 6);
    // The unknown fish counts as shown, hence 3/3, but adds no gold. Each fish is rounded up by
    // itself, 1 + 2 = 3, whereas rounding the sum of 2.0 would give 2.
    EXPECT_EQ(stand->StatsText(5), "展示 3/3 条渔获\n每条鱼按品质增加宜居度，游客每分钟打赏 <sprite name=\"gold\">3");  // ceil(0.4) + ceil(1.6)
}

TEST_F(DisplayStandTest, FishModelScalesWithWeightAndHidesUnknownSpecies) {
    struct Case {
        float weight;
        float scale;
    };
    // The scale is 0.55 + 0.12 * ln(1 + weight), held between 0.55 and 1.15. Weight 3 gives 0.55 +
    // 0.12 * 1.386 = 0.716, and 200 would give about 1.19, so it is cut to 1.15. A negative weight
    // counts as 0.
    const Case cases[] = {{0, 0.55f}, {3, 0.55f + 0.12f * std::log(4.0f)}, {200, 1.15f}, {-5, 0.55f}};
    for (const Case& c : cases) EXPECT_NEAR(DisplayStandBuilding::FishScale(c.weight), c.scale, 1e-5f) << c.weight;
    EXPECT_NEAR(DisplayStandBuilding::FishScale(3), 0.716f, 0.001f);

    game::FishDefinition* cod = Species("cod");
    DisplayStandBuilding* stand = Place();
    stand->Put(0, Keep(cod, 3.0f));
    // Fills slot 1 with a species the config does not know. Its record is kept, but there is no
    // model to show, so mesh and label are hidden while slot 0 stays as it was.
    stand->LoadState("|7:gone:2|");
    engine::MeshRenderer* shown = stand->fishMeshes[0];
    EXPECT_TRUE(shown->gameObject().ActiveSelf());
    EXPECT_NE(shown->mesh(), nullptr);
    EXPECT_NEAR(shown->transform().LocalScale().x, 0.716f, 0.01f);
    EXPECT_TRUE(stand->labels[0]->ActiveSelf());
    EXPECT_FALSE(stand->fishMeshes[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(stand->labels[1]->ActiveSelf());
    stand->Take(0);
    EXPECT_FALSE(shown->gameObject().ActiveSelf());

    // A quick swap while the first fish still bounces ends at the new size.
    stand->Put(0, Keep(cod, 0.0f));
    // Two steps leave the first bounce, towards 0.55, still running when the heavy fish arrives. A
    // leftover animation would pull the scale away from 1.15.
    game->Step(2);
    stand->Put(0, Keep(cod, 200.0f));
    game->StepSeconds(1.0f);
    EXPECT_NEAR(shown->transform().LocalScale().x, 1.15f, 1e-4f);
}

// In the assembled game a stand shows each species' own model: two Common
// species look different, and the model is the one the fishing game lands.
TEST(DisplayStandInGame, ShowsEachSpeciesOwnModel) {
    test::HeadlessGame g;
    game::SaveData s;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) s.tiles.push_back({x, y});
    s.raftLevel = 4;
    s.tutorialStep = 6;
    s.buildings = {{1, 1, "fish_display", 1, 0, ""}};
    g.WriteSaveFile(s, g.WallClock());
    g.Start();
    g.Step();
    g.Hub().BeginGame();
    g.Step();
    DisplayStandBuilding* stand = nullptr;
    for (game::Building* b : g.Hub().Raft()->Buildings())
        if (auto* d = dynamic_cast<DisplayStandBuilding*>(b)) stand = d;
    ASSERT_NE(stand, nullptr);
    const game::FishDefinition* sardine = g.Hub().Config().GetFish("sardine");
    const game::FishDefinition* mackerel = g.Hub().Config().GetFish("mackerel");
    ASSERT_NE(sardine, nullptr);
    ASSERT_NE(mackerel, nullptr);
    // Equal quality gives the comparison at the end its meaning: a model picked by quality alone
    // would be the same for both fish.
    ASSERT_EQ(sardine->quality, mackerel->quality);
    stand->Put(0, g.Hub().Inventory().AddFish(sardine, 0.3f));
    stand->Put(2, g.Hub().Inventory().AddFish(mackerel, 0.8f));
    g.Step();
    const engine::MeshPtr a = stand->fishMeshes[0]->mesh(), b = stand->fishMeshes[2]->mesh();
    ASSERT_NE(a, nullptr);
    // Compares pointers, so FishModels::For has to hand out the same shared mesh each time it is
    // asked for a species.
    EXPECT_EQ(a, game::FishModels::For(sardine));
    EXPECT_EQ(b, game::FishModels::For(mackerel));
    EXPECT_NE(a, b);
    // Unlike ActiveSelf, this also fails when a parent of the mesh is switched off.
    EXPECT_TRUE(stand->fishMeshes[0]->gameObject().ActiveInHierarchy());
}

}  // namespace
