// The survivor panel in the real game scene: row order, the job line (away,
// storey, own trade), the button states, the promote offer with and without
// the Training research, promotion and its refusal, pin and release, the
// assignment popup's order and post texts (a held post moves its worker
// back to automatic), dismissal behind the confirmation, recruiting at and
// below capacity, and the rebuild on roster changes while open.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Buildings/Building.h"
#include "Data/SpecialtyInfo.h"
#include "Panels3Game.h"
#include "Survivors/Survivor.h"
#include "Ads/AdButton.h"
#include "UI/AssignPopup.h"
#include "UI/ConfirmDialog.h"
#include "UI/SurvivorPanel.h"
#include "UI/SurvivorRow.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

using game::SurvivorPanel;
using game::SurvivorRow;
using test::Panels3Game;

// Dereferences the pointer unchecked, so it relies on the UI having its survivor panel wired.
SurvivorPanel& Panel(Panels3Game& g) { return *g.UI().survivorPanel; }

// Searches only the rows now visible, by survivor id, and gives nullptr when none matches. Most
// callers dereference the result at once, so the panel must be open and the person listed. Look
// the row up again after a roster change, because the order may differ.
SurvivorRow* RowOf(Panels3Game& g, int id) {
    for (SurvivorRow* r : Panel(g).VisibleRows())
        if (r->Data().id == id) return r;
    return nullptr;
}

// Ids in the order the panel lists its visible rows, so one vector comparison checks both who is
// shown and the sorting.
std::vector<int> RowIds(Panels3Game& g) {
    std::vector<int> ids;
    for (SurvivorRow* r : Panel(g).VisibleRows()) ids.push_back(r->Data().id);
    return ids;
}

TEST(SurvivorPanel, OpensSortedWithTheAwayPersonLastAndLocked) {
    // The flag decides whether the Training research is done; with it the promote button can
    // appear.
    Panels3Game g(true);
    g.UI().ShowSurvivors(0);
    g.Step();
    EXPECT_TRUE(Panel(g).IsOpen());
    EXPECT_TRUE(g.UI().SurvivorsSeen());
    // Present first, then rank down, then trade value up (Farmer 0 < Crafter 2).
    EXPECT_EQ(RowIds(g), (std::vector<int>{Panels3Game::kCook, Panels3Game::kFisher, Panels3Game::kFarmer,
                                            Panels3Game::kCrafter, Panels3Game::kAway}));
    EXPECT_FALSE(Panel(g).emptyText->gameObject().ActiveSelf());

    SurvivorRow& away = *RowOf(g, Panels3Game::kAway);
    EXPECT_EQ(away.jobText->Text(), SurvivorRow::kAway);
    EXPECT_FALSE(away.assignButton->Interactable());
    EXPECT_FALSE(away.autoButton->Interactable());
    EXPECT_FALSE(away.kickButton->Interactable());
    EXPECT_TRUE(away.promoteButton->gameObject().ActiveSelf()) << "promotion is still offered while away";

    SurvivorRow& cook = *RowOf(g, Panels3Game::kCook);
    EXPECT_EQ(cook.nameText->Text(), "老灶");
    // Rank 4 gives four filled stars and the title 大师. The whole rich-text string is compared, so
    // a change of colour or size tag fails here as well.
    EXPECT_EQ(cook.starsText->Text(), "<color=#FFD54A>★★★★</color> <size=80%>大师</size>");
    EXPECT_EQ(cook.specText->Text(), game::SpecialtyInfo::Name(game::Specialty::Cook));
    EXPECT_TRUE(cook.assignButton->Interactable());
    EXPECT_TRUE(cook.kickButton->Interactable());
    EXPECT_FALSE(cook.promoteButton->gameObject().ActiveSelf()) << "rank 4 cannot be promoted";

    // The header: five people (one away) in room for six.
    const std::string summary = Panel(g).summaryText->Text();
    EXPECT_NE(summary.find("人口 5/6"), std::string::npos) << summary;
    EXPECT_NE(summary.find("远航 1"), std::string::npos) << summary;
    // The search stops at the plus sign, so the sign of the food balance is checked but not its
    // amount.
    EXPECT_NE(summary.find("<sprite name=\"food\"> 粮食 +"), std::string::npos) << summary;
    const std::string habit = Panel(g).habitText->Text();
    // Calling rfind with position 0 can match only at the very start, which makes this a "starts
    // with" test.
    EXPECT_EQ(habit.rfind("<size=130%><b>宜居度 ", 0), 0u) << habit;
    EXPECT_NE(habit.find("提高宜居度"), std::string::npos);
}

TEST(SurvivorPanel, NoPromoteOfferWithoutTraining) {
    Panels3Game g(false);
    g.UI().ShowSurvivors(0);
    g.Step();
    // Covers each visible row whatever its rank: without the research, being below the top rank is
    // not enough to get the offer.
    for (SurvivorRow* r : Panel(g).VisibleRows())
        EXPECT_FALSE(r->promoteButton->gameObject().ActiveSelf()) << r->Data().name;
}

TEST(SurvivorPanel, PromoteRefusedThenGranted) {
    Panels3Game g(true);
    g.UI().ShowSurvivors(0);
    g.Step();
    SurvivorRow& farmer = *RowOf(g, Panels3Game::kFarmer);
    const game::SurvivorSave& before = *g.Roster().Entry(Panels3Game::kFarmer);
    // Both prices are copied out while the farmer is still rank 2. The entry is a reference into
    // the roster, so asking after the promotion would price the next rank instead.
    const double cost = g.Roster().PromoteCost(before);
    const double tech = g.Roster().PromoteTech(before);
    EXPECT_NE(farmer.promoteText->Text().find("<sprite name=\"gold\">"), std::string::npos);

    // No gold, no points: refused, nothing changes.
    g.SetGold(0);
    g.Hub().Save().tech = 0;
    // Toasts and sounds from opening the panel are thrown away, so the checks below see only what
    // this click caused.
    g.DrainToasts();
    g.sounds.clear();
    farmer.promoteButton->Click();
    EXPECT_EQ(g.Roster().Entry(Panels3Game::kFarmer)->rank, 2);
    EXPECT_EQ(g.sounds, std::vector<std::string>{"error"});
    EXPECT_EQ(g.CurrentToast(), SurvivorPanel::kPromoteRefused);

    // Gold has 10 to spare while the research points match the price exactly, so having just
    // enough points must be accepted.
    g.SetGold(cost + 10);
    g.Hub().Save().tech = tech;
    g.DrainToasts();
    g.sounds.clear();
    farmer.promoteButton->Click();
    EXPECT_EQ(g.Roster().Entry(Panels3Game::kFarmer)->rank, 3);
    // Calling front() on an empty vector is undefined, so the test stops here if no sound was
    // played. Only the first sound is compared; others may follow it.
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.front(), "upgrade");
    EXPECT_EQ(g.CurrentToast(), "阿禾 晋升为 专家！");
}

TEST(SurvivorPanel, JobLineShowsStoreyEfficiencyAndOwnTrade) {
    Panels3Game g;
    // A second sawmill on the third level (storey index 2).
    game::Building* high = g.Place("sawmill", {-1, 0}, 2);
    ASSERT_NE(high, nullptr);
    // Setting the job by hand also pins the survivor, which is why the row reads kManual below and
    // its release button can be pressed.
    g.Roster().SetManualJob(Panels3Game::kCrafter, high);
    g.Step();
    g.UI().ShowSurvivors(0);
    g.Step();
    SurvivorRow& crafter = *RowOf(g, Panels3Game::kCrafter);
    const std::string name = high->Def()->displayName;
    // The storey is printed counting from one: index 2 reads as 3层. The green word at the end
    // appears because a sawmill is the crafter's own trade.
    EXPECT_EQ(crafter.jobText->Text(), name + "（3层）  效率×1.50 <color=#8CFF7A>专长</color>");
    EXPECT_EQ(crafter.autoText->Text(), SurvivorRow::kManual);
    EXPECT_TRUE(crafter.autoButton->Interactable());

    // Release: back to automatic, with its toast.
    g.DrainToasts();
    // No Step follows the click, so the entry, the row's text and its button must all change
    // within the click itself.
    crafter.autoButton->Click();
    EXPECT_FALSE(g.Roster().Entry(Panels3Game::kCrafter)->manual);
    EXPECT_EQ(crafter.autoText->Text(), SurvivorRow::kAuto);
    EXPECT_FALSE(crafter.autoButton->Interactable());
    EXPECT_EQ(g.CurrentToast(), "铁木 将自动寻找合适的工作");
}

TEST(SurvivorPanel, AssignPopupListsBestFirstAndTakesAHeldPost) {
    Panels3Game g;
    game::Building* saw = g.Raft().BuildingAt({1, 1}, 0);
    ASSERT_NE(saw, nullptr);
    // Pins the farmer to the only sawmill first, so the crafter's list has to offer a post that
    // somebody already holds.
    g.Roster().SetManualJob(Panels3Game::kFarmer, saw);
    g.Step();
    g.UI().ShowSurvivors(0);
    g.Step();

    // The crafter's list: the sawmill (own trade) before the kitchen.
    RowOf(g, Panels3Game::kCrafter)->assignButton->Click();
    game::AssignPopup& pick = *Panel(g).assignPopup;
    ASSERT_TRUE(pick.IsOpen());
    EXPECT_EQ(pick.titleText->Text(), "为 铁木（" + game::SpecialtyInfo::Name(game::Specialty::Crafter) + "）选择工作");
    // Two posts are on offer, the sawmill and the kitchen. A held post stays in the list and is
    // not filtered out.
    ASSERT_EQ(pick.Listed().size(), 2u);
    EXPECT_EQ(pick.Listed()[0], saw);
    EXPECT_EQ(pick.Listed()[1]->Def()->id, "kitchen");
    EXPECT_FALSE(pick.emptyText->gameObject().ActiveSelf());
    std::vector<engine::TextLabel*> labels;
    // The labels are used by position: index 0 is the building's name line and index 1 the
    // efficiency and worker line. Reordering the children of the row breaks these checks.
    pick.Rows()[0]->gameObject().GetComponentsInChildren(labels, true);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Text(), "<color=#8CFF7A>★专长</color> " + saw->Def()->displayName + " Lv.1");
    EXPECT_EQ(labels[1]->Text(), "效率 ×1.50    工人：阿禾");

    // Taking the farmer's post: the farmer goes back to automatic.
    g.DrainToasts();
    g.sounds.clear();
    // Rows() and Listed() run in parallel, so row 0 stands for the sawmill found at Listed()[0].
    pick.Rows()[0]->Click();
    EXPECT_FALSE(pick.IsOpen());
    EXPECT_TRUE(g.Roster().Entry(Panels3Game::kCrafter)->manual);
    EXPECT_FALSE(g.Roster().Entry(Panels3Game::kFarmer)->manual);
    // The building's side of the assignment is checked too: its worker must be the very survivor
    // object the roster finds for the crafter.
    EXPECT_EQ(saw->Worker(), g.Roster().Find(Panels3Game::kCrafter));
    EXPECT_EQ(g.CurrentToast(), "铁木 前往 " + saw->Def()->displayName + " 工作");
    ASSERT_FALSE(g.sounds.empty());
    EXPECT_EQ(g.sounds.front(), "click");

    // Reopened for the crafter, the post reads as its own.
    RowOf(g, Panels3Game::kCrafter)->assignButton->Click();
    // Emptied before it is filled again, so that index 1 refers to the row's current label and not
    // to one collected earlier.
    labels.clear();
    pick.Rows()[0]->gameObject().GetComponentsInChildren(labels, true);
    EXPECT_EQ(labels[1]->Text(), std::string("效率 ×1.50    ") + game::AssignPopup::kHere);
}

TEST(SurvivorPanel, AssignPopupEmptyWithoutWorkerBuildings) {
    Panels3Game g;
    // Loops over a copy of the building list. Removing a building while walking the raft's own
    // list could invalidate the iterator.
    for (game::Building* b : std::vector<game::Building*>(g.Raft().Buildings()))
        if (b->Def()->needsWorker) g.Raft().RemoveBuilding(b);
    g.Step();
    g.UI().ShowSurvivors(0);
    g.Step();
    RowOf(g, Panels3Game::kCook)->assignButton->Click();
    game::AssignPopup& pick = *Panel(g).assignPopup;
    EXPECT_TRUE(pick.Listed().empty());
    EXPECT_TRUE(pick.emptyText->gameObject().ActiveSelf());
}

TEST(SurvivorPanel, DismissAsksFirstThenRemovesTheRow) {
    Panels3Game g;
    g.UI().ShowSurvivors(0);
    g.Step();
    RowOf(g, Panels3Game::kFisher)->kickButton->Click();
    game::ConfirmDialog& dialog = *g.UI().confirmDialog;
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(g.Roster().Count(), 5) << "nothing happens before the answer";
    // Rank 3 shows as three filled stars and one hollow one. The search text ends before the
    // rank's title, so the title is not checked here.
    EXPECT_NE(dialog.bodyText->Text().find("确定让 <b>渔娘</b>（★★★☆ "), std::string::npos) << dialog.bodyText->Text();
    g.DrainToasts();
    // Confirm carries out the dismissal, and the Step after it gives the open panel a frame to
    // notice the smaller roster.
    dialog.Confirm();
    g.Step();
    EXPECT_EQ(g.Roster().Entry(Panels3Game::kFisher), nullptr);
    EXPECT_EQ(g.CurrentToast(), "渔娘 离开了木筏");
    // The open panel rebuilt: four rows, the surplus one hidden.
    EXPECT_EQ(Panel(g).VisibleRows().size(), 4u);
    // Row objects are kept for reuse: five still exist after the dismissal, and the last, at index
    // 4, is just switched off.
    EXPECT_EQ(Panel(g).Rows().size(), 5u);
    EXPECT_FALSE(Panel(g).Rows()[4]->gameObject().ActiveSelf());
}

TEST(SurvivorPanel, RecruitAddsBelowCapacityAndRefusesWhenFull) {
    Panels3Game g;
    g.UI().ShowSurvivors(0);
    g.Step();
    // Five people with room for six leaves exactly one place, so a single recruit fills the raft.
    ASSERT_EQ(g.Roster().Capacity(), 6);
    Panel(g).recruitButton->Click();  // the reward offer pays at once in this build
    ASSERT_EQ(g.Roster().Count(), 6);
    // The newest survivor is at the end of the list.
    const game::SurvivorSave& recruit = g.Roster().People().back();
    EXPECT_GE(recruit.rank, 2) << "recruits are never rank 1";
    EXPECT_EQ(Panel(g).VisibleRows().size(), 6u);

    g.DrainToasts();
    // Calls Recruit directly because the offer button is cooling after the first use. This way the
    // refusal comes from the capacity check and not from the cooldown.
    Panel(g).Recruit();
    EXPECT_EQ(g.Roster().Count(), 6);
    EXPECT_EQ(g.CurrentToast(), SurvivorPanel::kFull);
}

// After a recruit the offer cools down for five minutes on the wall clock:
// its caption counts down and it takes no taps until the time is up.
TEST(SurvivorPanel, RecruitOfferShowsItsCountdownAndRefusesTapsWhileCooling) {
    Panels3Game g;
    g.UI().ShowSurvivors(0);
    g.Step();
    game::AdButton& offer = *Panel(g).recruitButton;
    engine::Button* button = offer.TargetButton();
    ASSERT_NE(button, nullptr);
    engine::TextLabel* caption = offer.label.Get();
    ASSERT_NE(caption, nullptr) << "the offer's caption is wired";
    EXPECT_EQ(caption->Text(), SurvivorPanel::kRecruit);
    EXPECT_TRUE(button->IsInteractable());

    // This recruit starts the five minutes. The fake wall clock stands still until
    // AdvanceWallClock, so the caption one frame later is still the full 5:00.
    button->Click();
    ASSERT_EQ(g.Roster().Count(), 6);
    g.Step();
    EXPECT_EQ(caption->Text(), "5:00");
    EXPECT_FALSE(button->IsInteractable());
    // 300 − 61 = 239 seconds left, which reads as 3:59.
    g.AdvanceWallClock(61);
    g.Step();
    EXPECT_EQ(caption->Text(), "3:59");
    // A tap while cooling recruits nobody.
    g.Roster().Kick(g.Roster().People().back().id);
    ASSERT_EQ(g.Roster().Count(), 5);
    button->Click();
    EXPECT_EQ(g.Roster().Count(), 5);

    // 239 − 238 leaves one second. The next single second brings the remainder to exactly zero,
    // and at zero the offer is already usable again.
    g.AdvanceWallClock(238);
    g.Step();
    EXPECT_EQ(caption->Text(), "0:01");
    g.AdvanceWallClock(1);
    g.Step();
    EXPECT_EQ(caption->Text(), SurvivorPanel::kRecruit);
    EXPECT_TRUE(button->IsInteractable());
    button->Click();
    EXPECT_EQ(g.Roster().Count(), 6);
}

TEST(SurvivorPanel, EmptyRosterShowsTheEmptyText) {
    Panels3Game g;
    // The fixture's people have ids 1 to 5. They are removed before the panel opens, so it is
    // built from an empty roster.
    for (int id : {1, 2, 3, 4, 5}) g.Roster().Kick(id);
    g.Step();
    g.UI().ShowSurvivors(0);
    g.Step();
    EXPECT_TRUE(Panel(g).VisibleRows().empty());
    EXPECT_TRUE(Panel(g).emptyText->gameObject().ActiveSelf());
}

// Calls the static sort directly, so no game scene is needed. Ids 4 and 5 tie at rank 3 and
// Scholar comes before None; 2 and 1 tie at rank 1 and Farmer comes before Cook. Id 3 has the
// highest rank, 4, but is away and therefore goes last.
TEST(SurvivorPanel, SortOrderTable) {
    using game::Specialty;
    std::vector<game::SurvivorSave> people = {
        Panels3Game::Person(1, "a", Specialty::Cook, 1), Panels3Game::Person(2, "b", Specialty::Farmer, 1),
        Panels3Game::Person(3, "c", Specialty::Guard, 4, true), Panels3Game::Person(4, "d", Specialty::Scholar, 3),
        Panels3Game::Person(5, "e", Specialty::None, 3)};
    std::vector<int> ids;
    for (const auto& p : SurvivorPanel::SortedRoster(people)) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int>{4, 5, 2, 1, 3}));
}

}  // namespace
