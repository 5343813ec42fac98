#include "Data/DataCheck.h"

#include <cstdio>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/IconCheck.h"
#include "engine/core/Files.h"

namespace game {

int DataCheck::Run(const std::string& contentDir) {
    const std::string dir = contentDir.empty() ? engine::Files::ContentDir() : contentDir;
    std::vector<std::string> problems;
    GameConfig cfg = GameConfig::Load(dir, &problems);
    IconCheck::Run(cfg, problems);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "%s: %zu content problem%s\n", dir.c_str(), problems.size(),
                     problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::fprintf(stdout,
                 "%s: content OK: %zu levels, %zu buildings, %zu floating items, %zu items, %zu fish, %zu baits, "
                 "%zu rods, %zu relics, %zu techs, %zu upgrades, %zu regions, %zu achievements\n",
                 dir.c_str(), cfg.levels.size(), cfg.buildings.size(), cfg.floatingItems.size(), cfg.items.size(),
                 cfg.fish.size(), cfg.baits.size(), cfg.rods.size(), cfg.relics.size(), cfg.techs.size(),
                 cfg.upgrades.size(), cfg.regions.size(), cfg.achievements.list.size());
    return 0;
}

}  // namespace game
