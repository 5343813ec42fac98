#pragma once
// ConfigLoader: reads the authored content folder into a GameConfig.
//
// Reads config/balance.json and one JSON array per catalogue (levels,
// buildings, floating_items, items, fish, baits, rods, relics, techs,
// upgrades, regions, achievements), then resolves references by id once
// every catalogue is in. Each problem (unreadable file, bad JSON, wrong
// type, unknown key or enumeration name, duplicate or dangling id) becomes
// one line "config/<file>.json: <key path>: <message>", e.g.
//   config/buildings.json: buildings[3].itemCost[0].item: unknown item "stel_plate"
// What is wrong is skipped: the value keeps its default, an entry that is
// not an object is left out, a dangling reference reads as none. Keys that
// begin with '_' are comments and are ignored.

#include <string>
#include <vector>

namespace game {

class GameConfig;

class ConfigLoader {
public:
    // "" reads engine::Files::ContentDir(). Problems are appended to
    // `problems`, or logged as warnings when it is null.
    static GameConfig Load(const std::string& contentDir, std::vector<std::string>* problems);
};

}  // namespace game
