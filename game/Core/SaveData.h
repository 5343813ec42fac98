#pragma once
// SaveData: the whole saved state, written as one JSON object.
//
// Every subsystem keeps its part here and changes it in place; only the hub
// writes the file (SaveSystem). The file's keys are the field names below
// in declaration order; a key missing from a file keeps the construction
// default, unknown keys are ignored, enumerations are their integers.
// Balances and counters that must stay exact are doubles and 64-bit ints.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/BuildingSave.h"
#include "Core/Cost.h"
#include "Core/ExpeditionSave.h"
#include "Core/FishRecord.h"
#include "Core/FishSave.h"
#include "Core/GridCell.h"
#include "Core/ItemStack.h"
#include "Core/LayerCell.h"
#include "Core/RelicSave.h"
#include "Core/RodSave.h"
#include "Core/SurvivorSave.h"

namespace game {

class SaveData {
public:
    int version = 1;
    Cost resources;
    std::vector<GridCell> tiles;
    std::vector<BuildingSave> buildings;
    int survivors = 0;
    std::vector<int> upgradeLevels;  // by UpgradeType
    int boughtTiles = 0;
    int raftLevel = 1;
    int tutorialStep = 0;
    int64_t lastSaveUnix = 0;
    Cost productionPerSec;
    bool musicOn = true;
    bool sfxOn = true;
    double itemsCaught = 0;
    int sharksKilled = 0;
    int piratesKilled = 0;
    bool seenShark = false;
    bool seenPirate = false;
    bool seenStorm = false;
    bool victoryShown = false;
    std::vector<RelicSave> relics;
    int relicsFound = 0;
    bool relicIntroShown = false;
    bool relicPanelOpened = false;
    bool diveIntroShown = false;
    int dives = 0;
    int adsWatched = 0;
    int64_t boostEndUnix = 0;
    std::vector<int64_t> adCooldowns;  // by AdPlacement
    std::vector<std::string> storySeen;
    int saveVersion = 0;
    double tech = 0;
    std::vector<SurvivorSave> people;
    int nextSurvivorId = 1;
    float starveSeconds = 0;
    std::vector<ItemStack> items;
    std::vector<FishSave> fish;
    std::vector<FishRecord> fishRecords;
    int nextFishUid = 1;
    std::vector<RodSave> rods;
    int equippedRod = 0;
    std::string equippedBait;
    int fishCaught = 0;
    int floorHintLayer = 0;
    std::vector<std::string> techs;
    std::string researching;
    int64_t researchEndUnix = 0;
    std::vector<LayerCell> floors;
    std::vector<ExpeditionSave> expeditions;
    std::vector<std::string> regionsVisited;
    int expeditionsDone = 0;
    float timeOfDay = 0.28f;
    int64_t luckyEndUnix = 0;
    std::vector<double> achStats;  // by AchStat
    std::vector<std::string> achDone;
    std::vector<std::string> achClaimed;
    std::vector<std::string> achBuilt;

    // Level of a global upgrade; 0 past the end of the list.
    int UpgradeLevel(int t) const;
    // Grows the list with zeros as needed. Negative indices are ignored.
    void SetUpgradeLevel(int t, int level);
    // End of a reward offer's cooldown; 0 past the end of the list.
    int64_t AdCooldownUntil(int p) const;
    void SetAdCooldown(int p, int64_t untilUnix);

    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("resources", resources);
        v("tiles", tiles);
        v("buildings", buildings);
        v("survivors", survivors);
        v("upgradeLevels", upgradeLevels);
        v("boughtTiles", boughtTiles);
        v("raftLevel", raftLevel);
        v("tutorialStep", tutorialStep);
        v("lastSaveUnix", lastSaveUnix);
        v("productionPerSec", productionPerSec);
        v("musicOn", musicOn);
        v("sfxOn", sfxOn);
        v("itemsCaught", itemsCaught);
        v("sharksKilled", sharksKilled);
        v("piratesKilled", piratesKilled);
        v("seenShark", seenShark);
        v("seenPirate", seenPirate);
        v("seenStorm", seenStorm);
        v("victoryShown", victoryShown);
        v("relics", relics);
        v("relicsFound", relicsFound);
        v("relicIntroShown", relicIntroShown);
        v("relicPanelOpened", relicPanelOpened);
        v("diveIntroShown", diveIntroShown);
        v("dives", dives);
        v("adsWatched", adsWatched);
        v("boostEndUnix", boostEndUnix);
        v("adCooldowns", adCooldowns);
        v("storySeen", storySeen);
        v("saveVersion", saveVersion);
        v("tech", tech);
        v("people", people);
        v("nextSurvivorId", nextSurvivorId);
        v("starveSeconds", starveSeconds);
        v("items", items);
        v("fish", fish);
        v("fishRecords", fishRecords);
        v("nextFishUid", nextFishUid);
        v("rods", rods);
        v("equippedRod", equippedRod);
        v("equippedBait", equippedBait);
        v("fishCaught", fishCaught);
        v("floorHintLayer", floorHintLayer);
        v("techs", techs);
        v("researching", researching);
        v("researchEndUnix", researchEndUnix);
        v("floors", floors);
        v("expeditions", expeditions);
        v("regionsVisited", regionsVisited);
        v("expeditionsDone", expeditionsDone);
        v("timeOfDay", timeOfDay);
        v("luckyEndUnix", luckyEndUnix);
        v("achStats", achStats);
        v("achDone", achDone);
        v("achClaimed", achClaimed);
        v("achBuilt", achBuilt);
    }
};

}  // namespace game
