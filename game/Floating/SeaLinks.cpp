/*
 * Holds the one process-wide set of links, empties it on request and lists its slots with their
 * filled state for the wiring check.
 */
#include "Floating/SeaLinks.h"

namespace game {

SeaLinks& SeaLinks::I() {
    static SeaLinks links;
    return links;
}

// Assigns over the existing object, so references from I() stay valid while the old callbacks and
// whatever they captured are released.
void SeaLinks::Reset() { I() = SeaLinks(); }

// Raise kSlotCount and list the slot below when adding one.
static_assert(sizeof(SeaLinks) == SeaLinks::kSlotCount * sizeof(std::function<void()>));

// The assertion above ties the object's size to kSlotCount, but this list is kept by hand: all 34
// slots must appear, each name beside its own member, or the wiring check reports the wrong one.
std::vector<LinkSlot> SeaLinks::Slots() const {
    LinkSlotList l("SeaLinks");
    l.Add("isOnRaft", isOnRaft).Add("cellCentre", cellCentre).Add("spawnBonus", spawnBonus).Add("tapRaft", tapRaft);
    l.Add("modalOpen", modalOpen).Add("pointerOverUI", pointerOverUI).Add("buildModeActive", buildModeActive);
    l.Add("buildExitFrame", buildExitFrame).Add("diveActive", diveActive).Add("fishingBusy", fishingBusy);
    l.Add("storyPlaying", storyPlaying);
    l.Add("enemyUnderRay", enemyUnderRay).Add("findEnemy", findEnemy).Add("launchHarpoon", launchHarpoon);
    l.Add("survivorCount", survivorCount).Add("survivorCapacity", survivorCapacity);
    l.Add("arrivalFactor", arrivalFactor).Add("tryRescue", tryRescue);
    l.Add("rollQuality", rollQuality).Add("rollRelic", rollRelic).Add("grantRelic", grantRelic);
    l.Add("crateQuality", crateQuality);
    l.Add("stormy", stormy).Add("spawnMultiplier", spawnMultiplier);
    l.Add("playSound", playSound).Add("playRelicSound", playRelicSound).Add("spawnEffect", spawnEffect);
    l.Add("spawnRing", spawnRing).Add("relicBurst", relicBurst).Add("cameraShake", cameraShake);
    l.Add("slowMotion", slowMotion).Add("floatingText", floatingText).Add("showCombo", showCombo);
    l.Add("tryTapNpc", tryTapNpc);
    return l.Take();
}

}  // namespace game
