#pragma once
// IconCheck: every definition that shows a picture names one of the game's
// drawn icons ("icon" in its data file), and no two buildings or two rods
// share a picture, so build cards and rod rows tell them apart at a glance.
// Part of brinevale --check-data.

#include <string>
#include <vector>

namespace game {

class GameConfig;

class IconCheck {
public:
    // Appends one line per problem ("config/buildings.json: tent: no icon").
    static void Run(const GameConfig& cfg, std::vector<std::string>& problems);
};

}  // namespace game
