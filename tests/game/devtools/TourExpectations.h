#pragma once
// The screenshots each tour names, in the order it takes them: shared by
// the headless tour tests and the end-to-end runs of the real program.
// Cutscene shots ("ch1_01", …) depend on the chapters' length and are not
// listed.

#include <string>
#include <vector>

namespace test {

inline const std::vector<std::string>& ExpansionTourShots() {
    static const std::vector<std::string> shots = {
        "survivor_list",    "research_tree",     "expand_floor_picker", "view_floor2",
        "view_all_orbit",   "docks",             "expedition_map",      "expedition_running",
        "expedition_result", "achievements",     "achievements_claimed", "settings_graphics",
        "warehouse",        "shop_rods",         "fishing_choose",      "fishing_dusk_wait",
        "fishing_fight",    "fishing_catch_legend", "fishing_night",    "display_stand_panel",
        "fish_codex",       "build_panel_tabs",  "city_expansion",
    };
    return shots;
}

inline std::vector<std::string> QuickTourShots() {
    std::vector<std::string> shots = {"title"};
    for (const std::string& s : ExpansionTourShots()) shots.push_back(s);
    return shots;
}

inline std::vector<std::string> FullTourShots() {
    std::vector<std::string> shots = {
        "title",          "start_tutorial", "hooking",         "expand_mode",      "build_panel",
        "buildings_workers", "levelup_banner", "upgrade_panel", "multi_hook",      "relic_crate",
        "relic_reveal",   "relic_reveal_red", "relic_panel",   "supply_panel",     "ad_boost",
        "hud_free_supply_boost", "shark",    "pirate",          "pirate_battle",    "dive_entering",
        "dive_seabed",    "dive_exploring", "dive_summary",    "storm",            "city",
    };
    for (const std::string& s : ExpansionTourShots()) shots.push_back(s);
    shots.push_back("settings");
    return shots;
}

}  // namespace test
