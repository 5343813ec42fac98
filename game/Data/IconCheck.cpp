/*
 * Walks eight catalogues of the configuration and appends a message for each entry whose icon is
 * empty or unknown to the icon painter. Buildings and rods must also have an icon no earlier entry
 * of their own catalogue uses. Run chooses the file name, strictness and id source for each
 * catalogue, and CheckList does the testing.
 */
#include "Data/IconCheck.h"

#include <map>

#include "Data/EnumNames.h"
#include "Data/GameConfig.h"
#include "engine/ui/IconPainter.h"

namespace game {

namespace {

// Checks one file's definitions; `distinct` also refuses a shared picture.
template <class List, class IdOf>
void CheckList(const char* file, const List& list, bool distinct, IdOf idOf, std::vector<std::string>& problems) {
    // Maps each known icon to the first id that used it. It lives for one call, so a rod and a
    // building may share a picture.
    std::map<std::string, std::string> owner;
    for (const auto& def : list) {
        if (!def) continue;
        const std::string id = idOf(*def);
        const std::string prefix = std::string("config/") + file + ": " + id + ": ";
        if (def->icon.empty()) {
            problems.push_back(prefix + "no icon");
            continue;
        }
        if (!engine::IconPainter::Has(def->icon)) {
            problems.push_back(prefix + "unknown icon \"" + def->icon + "\"");
            continue;
        }
        // emplace keeps an existing owner, so a third user of an icon is reported against the
        // first, not the second.
        auto [it, fresh] = owner.emplace(def->icon, id);
        if (distinct && !fresh) problems.push_back(prefix + "icon \"" + def->icon + "\" is also " + it->second + "'s");
    }
}

}  // namespace

void IconCheck::Run(const GameConfig& cfg, std::vector<std::string>& problems) {
    auto id = [](const auto& d) { return d.id; };
    CheckList("buildings.json", cfg.buildings, true, id, problems);
    CheckList("rods.json", cfg.rods, true, id, problems);
    CheckList("items.json", cfg.items, false, id, problems);
    CheckList("baits.json", cfg.baits, false, id, problems);
    CheckList("fish.json", cfg.fish, false, id, problems);
    CheckList("relics.json", cfg.relics, false, id, problems);
    CheckList("techs.json", cfg.techs, false, id, problems);
    // Upgrades carry no id, so the name of their type identifies them in the message.
    CheckList("upgrades.json", cfg.upgrades, false, [](const auto& d) { return std::string(EnumName(d.type)); }, problems);
}

}  // namespace game
