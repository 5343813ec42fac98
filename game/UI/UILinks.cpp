/*
 * Fills and lists the slots through which interface code questions the managers without holding
 * pointers to them. One shared UILinks object holds the callbacks: LinkManagers stores lambdas in
 * the research, achievement, relic and survivor slots, and Slots reports on the whole set for the
 * wiring check. Each of those lambdas looks up the hub again when it is called and answers with a
 * fixed fallback while the hub or the manager is missing. Reset has to come before filling, since
 * it wipes slots whoever set them.
 */
#include "UI/UILinks.h"

#include "Core/AchievementManager.h"
#include "Core/GameManager.h"
#include "Core/ResearchManager.h"
#include "Relics/RelicManager.h"
#include "Survivors/SurvivorManager.h"

namespace game {

// A function-local static is built on the first call, so code running at any point of start-up
// gets a constructed object.
UILinks& UILinks::I() {
    static UILinks links;
    return links;
}

// Assigns a fresh object over the shared one, so references obtained from I() earlier stay valid
// and see the emptied slots.
void UILinks::Reset() { I() = UILinks(); }

// Raise kSlotCount and list the slot below when adding one.
static_assert(sizeof(UILinks) == UILinks::kSlotCount * sizeof(std::function<void()>));

// The names are typed by hand next to their members. The size check above catches a changed member
// count, but not a slot left out of this list or listed under the wrong name.
std::vector<LinkSlot> UILinks::Slots() const {
    LinkSlotList l("UILinks");
    l.Add("storyPlaying", storyPlaying).Add("fishingActive", fishingActive).Add("diveActive", diveActive);
    l.Add("colonyUnlocked", colonyUnlocked).Add("survivorCount", survivorCount);
    l.Add("survivorCapacity", survivorCapacity).Add("hungry", hungry).Add("habitability", habitability);
    l.Add("habitabilityFactor", habitabilityFactor).Add("foodPerMinute", foodPerMinute);
    l.Add("tutorialDone", tutorialDone).Add("relicsVisible", relicsVisible).Add("diveUnlocked", diveUnlocked);
    l.Add("diveCooldownFraction", diveCooldownFraction).Add("diveCooldownSeconds", diveCooldownSeconds);
    l.Add("startDive", startDive).Add("refillDive", refillDive).Add("researchUnlocked", researchUnlocked);
    l.Add("techPoints", techPoints).Add("researchProgress", researchProgress).Add("researchReady", researchReady);
    l.Add("hasStoredItems", hasStoredItems).Add("fishingUnlocked", fishingUnlocked);
    l.Add("beginFishing", beginFishing).Add("expeditionsUnlocked", expeditionsUnlocked);
    l.Add("expeditionNextReturn", expeditionNextReturn).Add("newBuildingReady", newBuildingReady);
    l.Add("achievementsClaimable", achievementsClaimable).Add("heroPosition", heroPosition);
    return l.Take();
}

namespace {
// Null until both the hub and its research manager exist, so each caller tests the result before
// using it.
ResearchManager* Research() { return GameManager::I() ? GameManager::I()->Research() : nullptr; }
SurvivorManager* Survivors() { return GameManager::I() ? GameManager::I()->Survivors() : nullptr; }
}  // namespace

void UILinks::LinkManagers() {
    UILinks& l = I();
    l.researchUnlocked = [] { return Research() && Research()->Unlocked(); };
    l.techPoints = [] { return Research() ? Research()->Points() : 0.0; };
    // A fraction of 0 means research that has just begun, so "none running" needs a value outside
    // 0..1 and uses -1.
    l.researchProgress = [] { return Research() && Research()->Current() ? Research()->Progress01() : -1.0f; };
    // Scans the configured techs and stops at the first that is neither researched nor given a
    // block reason. Null entries in the config are skipped. Using the hub unchecked in the loop is
    // fine because Research() was non-null just before.
    l.researchReady = [] {
        ResearchManager* r = Research();
        if (!r) return false;
        for (const auto& t : GameManager::I()->Config().techs)
            if (t && !r->IsResearched(t.get()) && !r->BlockReason(t.get())) return true;
        return false;
    };
    // Returns -1 for a missing manager, which keeps it apart from 0, a manager with nothing to
    // claim.
    l.achievementsClaimable = [] {
        GameManager* hub = GameManager::I();
        return hub && hub->Achievements() ? hub->Achievements()->ClaimableCount() : -1;
    };
    l.relicsVisible = [] {
        GameManager* hub = GameManager::I();
        return hub && hub->Relics() && hub->Relics()->OwnedCount() > 0;
    };
    l.colonyUnlocked = [] { return Survivors() && Survivors()->ColonyUnlocked(); };
    l.survivorCount = [] { return Survivors() ? Survivors()->Count() : 0; };
    l.survivorCapacity = [] { return Survivors() ? Survivors()->Capacity() : 0; };
    l.hungry = [] { return Survivors() && Survivors()->Hungry(); };
    // 50 and the factor 1 below match the fallbacks the header gives for empty slots, so a missing
    // manager and an unfilled slot look the same to the interface.
    l.habitability = [] { return Survivors() ? Survivors()->Habitability() : 50; };
    l.habitabilityFactor = [] { return Survivors() ? Survivors()->HabitabilityFactor() : 1.0f; };
    l.foodPerMinute = [] { return Survivors() ? Survivors()->FoodPerMinute() : 0.0f; };
}

}  // namespace game
