/*
 * Answers the raft code's questions about config, resources, research and relics through one
 * shared object. Most lookups ask the GameManager hub first and fall back to an assigned pointer
 * or a neutral value, so they also work without a hub. Hub data tied to a save is read only once
 * HasSave() is true.
 */
#include "Raft/RaftLinks.h"

#include "Core/GameManager.h"
#include "Core/IHubRelics.h"
#include "Core/ResearchManager.h"
#include "Data/GameConfig.h"

namespace game {

RaftLinks& RaftLinks::I() {
    static RaftLinks links;
    return links;
}

// Assigns over the same static object, so references from I() stay valid while every hook and
// pointer returns to its default.
void RaftLinks::Reset() { I() = RaftLinks(); }

// Raise kSlotCount and list the slot below when adding one (the stand-ins
// take the room of three pointers).
static_assert(sizeof(RaftLinks) == RaftLinks::kSlotCount * sizeof(std::function<void()>) + 3 * sizeof(void*));

std::vector<LinkSlot> RaftLinks::Slots() const {
    LinkSlotList l("RaftLinks");
    l.Optional("config", config).Optional("bank", bank).Optional("inventory", inventory);
    l.Add("hasTech", hasTech);
    l.Add("survivorsHungry", survivorsHungry).Add("habitabilityFactor", habitabilityFactor);
    l.Add("buildingRemoved", buildingRemoved).Add("workerWorking", workerWorking);
    l.Add("workerEfficiency", workerEfficiency);
    l.Add("addStat", addStat);
    return l.Take();
}

const GameConfig& RaftLinks::Config() const {
    // Static because the function returns a reference that must outlive the call.
    static const GameConfig kDefaults;
    if (GameManager* hub = GameManager::I()) return hub->Config();
    return config ? *config : kDefaults;
}

// Can be nullptr: no loaded save and no assigned bank.
ResourceBank* RaftLinks::Bank() const {
    if (GameManager* hub = GameManager::I(); hub && hub->HasSave()) return &hub->Bank();
    return bank;
}

Inventory* RaftLinks::Items() const {
    if (GameManager* hub = GameManager::I(); hub && hub->HasSave()) return &hub->Inventory();
    return inventory;
}

// Reverse order to Bank(): an assigned hook wins even over a hub with a save.
bool RaftLinks::HasTech(TechFeature f) const {
    if (hasTech) return hasTech(f);
    GameManager* hub = GameManager::I();
    return hub && hub->HasSave() && hub->Research() && hub->Research()->Has(f);
}

// Needs no save, so this can be true while HasTech() is false for every feature.
bool RaftLinks::ResearchExists() const {
    if (hasTech) return true;
    GameManager* hub = GameManager::I();
    return hub && hub->Research();
}

float RaftLinks::RelicBonus(RelicStat stat) const {
    GameManager* hub = GameManager::I();
    if (hub && hub->RelicLink()) return hub->RelicLink()->Bonus(stat);
    return 0.0f;
}

std::optional<int> RaftLinks::LevelTileSkin() const {
    if (GameManager* hub = GameManager::I(); hub && hub->HasSave()) return hub->LevelData().tileSkin;
    return std::nullopt;
}

bool RaftLinks::Started() const {
    GameManager* hub = GameManager::I();
    return hub && hub->Started();
}

}  // namespace game
