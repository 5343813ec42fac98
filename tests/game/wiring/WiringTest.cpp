// The real game scene leaves no link empty: every slot of every links
// object and every hook of its managers is filled once the scene has
// started, and each list names all of its class's slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Build/BuildLinks.h"
#include "Combat/CombatLinks.h"
#include "Floating/SeaLinks.h"
#include "HeadlessGame.h"
#include "Raft/RaftLinks.h"
#include "Scene/SceneWiring.h"
#include "UI/BuildingInfoLinks.h"
#include "UI/UILinks.h"

namespace {

// Puts each name on its own indented line. The leading line break separates the list from the
// message before it, and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += "\n  " + n;
    return s;
}

// Works for any links class whose Slots() yields LinkSlot entries. Optional slots add 0, so five
// slots with two optional ones count as 3.
template <class Links>
int RequiredCount(const Links& links) {
    int n = 0;
    for (const game::LinkSlot& s : links.Slots()) n += s.optional ? 0 : 1;
    return n;
}

TEST(Wiring, TheGameSceneLeavesNoSlotEmpty) {
    test::HeadlessGame g;
    g.Start();
    g.Step();
    const std::vector<std::string> empty = game::SceneWiring::EmptySlots(g.Scene());
    EXPECT_TRUE(empty.empty()) << "empty slots in the game scene:" << Join(empty);
}

TEST(Wiring, TheSlotsStayFilledAfterAReload) {
    test::HeadlessGame g;
    g.Start();
    g.Step();
    // The scene is torn down and built again here, so the links must hold for the new scene as
    // well as the first.
    g.Reload();
    g.Step();
    const std::vector<std::string> empty = game::SceneWiring::EmptySlots(g.Scene());
    EXPECT_TRUE(empty.empty()) << "empty slots after a reload:" << Join(empty);
}

TEST(Wiring, EachListNamesEverySlotOfItsClass) {
    // kSlotCount is held against the required slots alone. A required slot that is counted there
    // but left out of Slots() makes the two differ, and no scene is needed to see it.
    EXPECT_EQ(RequiredCount(game::SeaLinks::I()), game::SeaLinks::kSlotCount);
    EXPECT_EQ(RequiredCount(game::RaftLinks::I()), game::RaftLinks::kSlotCount);
    EXPECT_EQ(RequiredCount(game::UILinks::I()), game::UILinks::kSlotCount);
    EXPECT_EQ(RequiredCount(game::BuildLinks::I()), game::BuildLinks::kSlotCount);
    EXPECT_EQ(RequiredCount(game::CombatLinks::I()), game::CombatLinks::kSlotCount);
    EXPECT_EQ(RequiredCount(game::BuildingInfoLinks::I()), game::BuildingInfoLinks::kSlotCount);
}

TEST(Wiring, AnEmptySlotIsNamed) {
    test::HeadlessGame g;
    g.Start();
    g.Step();
    // Emptying one slot by hand shows that EmptySlots can report a gap at all, without which the
    // tests above would prove little. The exact match also requires that no other slot is named.
    game::SeaLinks::I().showCombo = nullptr;
    const std::vector<std::string> empty = game::SceneWiring::EmptySlots(g.Scene());
    EXPECT_EQ(empty, std::vector<std::string>{"SeaLinks.showCombo"});
}

}  // namespace
