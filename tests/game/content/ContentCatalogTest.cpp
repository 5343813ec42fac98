// Raw checks of the catalogue files: they parse, ids are well formed and
// unique, every reference names a record that exists, and the ids that the
// game's code names are all present.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace content_test {
namespace {

using engine::Json;

// Joins the ids of several catalogues. An id found twice simply merges in the set, so the result
// says nothing about duplicates; the uniqueness test counts those itself.
std::set<std::string> IdSet(const std::vector<std::string>& files) {
    std::set<std::string> s;
    for (const auto& f : files)
        for (const auto& id : ContentFiles::Ids(f)) s.insert(id);
    return s;
}

// Items that GetAnyItem resolves: plain items, fish, baits and rods.
const std::set<std::string>& AnyItemIds() {
    // The four files are read at the first call and the set is kept for all later ones, since it
    // is needed for each single reference.
    static const std::set<std::string> ids =
        IdSet({"config/items.json", "config/fish.json", "config/baits.json", "config/rods.json"});
    return ids;
}

TEST(ContentCatalog, EveryFileParses) {
    const auto files = ContentFiles::AllJsonFiles();
    // A lower bound, so new data files may be added freely, but a folder that was not found or was
    // read halfway does not pass.
    EXPECT_GE(files.size(), ContentFiles::CatalogueFiles().size() + 3);  // + balance, story, figures
    for (const auto& f : files) {
        SCOPED_TRACE(f);
        const Json j = ContentFiles::Read(f);
        EXPECT_TRUE(j.is_array() || j.is_object());
    }
    for (const auto& f : ContentFiles::CatalogueFiles()) {
        SCOPED_TRACE(f);
        const Json j = ContentFiles::Read(f);
        // A catalogue has to be a filled array of objects, because the tests below go through it
        // record by record and look up keys.
        ASSERT_TRUE(j.is_array());
        EXPECT_FALSE(j.empty());
        for (const auto& rec : j) EXPECT_TRUE(rec.is_object());
    }
}

// Checks the ids twice: within each catalogue, and then across the four item catalogues, where one
// lookup covers all.
TEST(ContentCatalog, IdsAreLowerCaseAndUniquePerCatalogue) {
    const std::regex idPattern("[a-z][a-z0-9_]*");
    for (const auto& f : ContentFiles::CatalogueFiles()) {
        if (f == "config/levels.json" || f == "config/upgrades.json") continue;  // keyed by position and type
        SCOPED_TRACE(f);
        std::set<std::string> seen;
        const auto ids = ContentFiles::Ids(f);
        // A record without a string id is missing from the list of ids, so the two sizes differ.
        // Without this check such a record would slip past the pattern and the duplicate test.
        EXPECT_EQ(ids.size(), ContentFiles::Read(f).size()) << "every record needs a string id";
        for (const auto& id : ids) {
            // regex_match demands that the whole id fits, so "rod_2" passes while "Rod", "2rod"
            // and "rod-2" fail.
            EXPECT_TRUE(std::regex_match(id, idPattern)) << id;
            EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id;
        }
    }
    // Plain items, fish, baits and rods share one lookup (GetAnyItem takes the first).
    std::map<std::string, int> shared;
    // The count is raised before it is compared: the first sighting of an id gives 1 and passes, a
    // second gives 2 and names the id.
    for (const auto& f : {"config/items.json", "config/fish.json", "config/baits.json", "config/rods.json"})
        for (const auto& id : ContentFiles::Ids(f)) EXPECT_EQ(++shared[id], 1) << id << " is in two item catalogues";
}

TEST(ContentCatalog, DisplayNamesTellRecordsApart) {
    // Names are what the player sees in lists and refusal texts; two records of one
    // list (the warehouse shows items, fish, baits and rods together) must differ.
    const std::vector<std::vector<std::string>> groups = {
        {"config/buildings.json"},
        {"config/items.json", "config/fish.json", "config/baits.json", "config/rods.json"},
        {"config/floating_items.json"},
        {"config/relics.json"},
        {"config/techs.json"},
        {"config/regions.json"},
        {"config/levels.json"},
        {"config/achievements.json"},
    };
    for (const auto& group : groups) {
        // Starts afresh for each group, so a building and a relic may share a name, while an item
        // and a fish may not.
        std::map<std::string, std::string> seen;  // name -> first file
        for (const auto& f : group) {
            for (const auto& rec : ContentFiles::Read(f)) {
                // Some catalogues call the field displayName and others name. The choice is made
                // per record, and displayName wins where both exist.
                const std::string key = rec.contains("displayName") ? "displayName" : "name";
                // The null default turns a missing name into a readable failure. The assertion
                // ends the whole test, because the name is read as a string right after it.
                ASSERT_TRUE(rec.value(key, Json()).is_string()) << f << ": a record without " << key;
                const std::string name = rec[key].get<std::string>();
                EXPECT_FALSE(name.empty()) << f;
                // emplace keeps the first entry when the name is taken, so the message names the
                // file where it was first used.
                auto [it, fresh] = seen.emplace(name, f);
                EXPECT_TRUE(fresh) << f << ": \"" << name << "\" is also used in " << it->second;
            }
        }
    }
}

TEST(ContentCatalog, FishIdsFitTheDisplayStandState) {
    // The display stand stores "uid:id:weight|…"; an id with ':' or '|' cannot be stored.
    for (const auto& id : ContentFiles::Ids("config/fish.json")) {
        // For example, the id "a:b" in a stored "7:a:b:2" would read as four fields instead of
        // three, and a '|' would end the record early.
        EXPECT_EQ(id.find(':'), std::string::npos) << id;
        EXPECT_EQ(id.find('|'), std::string::npos) << id;
    }
}

// Checks one reference field, reporting the file and the key path on a miss.
void ExpectKnown(const std::set<std::string>& known, const Json& v, const std::string& where) {
    // This assertion leaves the helper but not the calling test, which goes on with the next
    // reference. A caller that uses the value itself must therefore check its type again.
    ASSERT_TRUE(v.is_string()) << where << " is not an id";
    EXPECT_TRUE(known.count(v.get<std::string>())) << where << ": unknown id \"" << v.get<std::string>() << "\"";
}

// Checks a list of item and count pairs, such as a price. A missing list arrives here as null and
// means that nothing is needed, so it passes.
void ExpectAmounts(const Json& list, const std::string& where) {
    if (list.is_null()) return;
    ASSERT_TRUE(list.is_array()) << where;
    for (size_t i = 0; i < list.size(); ++i) {
        // Builds up the path for the message, for instance "buildings.json[3].itemCost[0].item",
        // so that a wrong entry can be found in a long file.
        const std::string at = where + "[" + std::to_string(i) + "]";
        ExpectKnown(AnyItemIds(), list[i]["item"], at + ".item");
        // The count must be written as an integer; 2.0 is refused as well as "2". Zero and
        // negative counts are refused by the next check.
        ASSERT_TRUE(list[i]["count"].is_number_integer()) << at << ".count";
        EXPECT_GT(list[i]["count"].get<int>(), 0) << at << ".count";
    }
}

TEST(ContentCatalog, BuildingReferencesResolve) {
    const auto techs = IdSet({"config/techs.json"});
    const Json b = ContentFiles::Read("config/buildings.json");
    for (size_t i = 0; i < b.size(); ++i) {
        const std::string at = "buildings.json[" + std::to_string(i) + "]";
        // A building may do without a required technology or an output, so these two fields are
        // checked only where they are present.
        if (b[i].contains("requiredTech")) ExpectKnown(techs, b[i]["requiredTech"], at + ".requiredTech");
        if (b[i].contains("outputItem")) ExpectKnown(AnyItemIds(), b[i]["outputItem"], at + ".outputItem");
        // The null default is what marks an absent list for ExpectAmounts.
        ExpectAmounts(b[i].value("itemCost", Json()), at + ".itemCost");
        ExpectAmounts(b[i].value("inputItems", Json()), at + ".inputItems");
    }
}

// Two separate dangers: a prerequisite that does not exist, and a ring of technologies that wait
// for each other. Both would leave part of the tree locked for good.
TEST(ContentCatalog, TechReferencesResolveAndFormNoCycle) {
    const Json t = ContentFiles::Read("config/techs.json");
    const auto techs = IdSet({"config/techs.json"});
    std::map<std::string, std::vector<std::string>> pre;
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string at = "techs.json[" + std::to_string(i) + "]";
        for (const auto& p : t[i].value("prerequisites", Json::array())) {
            ExpectKnown(techs, p, at + ".prerequisites");
            // ExpectKnown may already have reported that this is not a string, but the loop goes
            // on, so the type is checked once more before the value is read.
            if (p.is_string()) pre[t[i]["id"].get<std::string>()].push_back(p.get<std::string>());
        }
        ExpectAmounts(t[i].value("items", Json()), at + ".items");
    }
    // Depth-first walk; a tech met again on its own path is a cycle nobody can research.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    // A std::function, because the walk has to call itself by name. Say a needs b and b needs a: a
    // is marked 1, then b is marked 1, then a is met again with mark 1 and the walk returns false.
    std::function<bool(const std::string&)> acyclic = [&](const std::string& id) {
        if (state[id] == 1) return false;
        if (state[id] == 2) return true;
        state[id] = 1;
        // Looking up pre and state adds empty entries for ids without prerequisites. std::map
        // leaves its elements in place when it grows, so the list being walked stays valid during
        // the recursion.
        for (const auto& p : pre[id])
            if (!acyclic(p)) return false;
        // Mark 2 spares finished branches a second walk. After a failure the mark stays at 1, so
        // technologies that lead into the ring are reported too.
        state[id] = 2;
        return true;
    };
    // Starts from each technology in turn, because a ring need not be reachable from the first
    // one.
    for (const auto& id : techs) EXPECT_TRUE(acyclic(id)) << "prerequisite cycle through " << id;
}

TEST(ContentCatalog, RegionAndAchievementReferencesResolve) {
    const Json r = ContentFiles::Read("config/regions.json");
    for (size_t i = 0; i < r.size(); ++i) {
        // Each loot entry must name an item, so there is no check for absence here, unlike the
        // achievement rewards below, where the item is optional.
        const Json& loot = r[i]["loot"];
        for (size_t k = 0; k < loot.size(); ++k)
            ExpectKnown(AnyItemIds(), loot[k]["item"],
                        "regions.json[" + std::to_string(i) + "].loot[" + std::to_string(k) + "].item");
    }
    const Json a = ContentFiles::Read("config/achievements.json");
    for (size_t i = 0; i < a.size(); ++i) {
        const Json& reward = a[i]["reward"];
        if (reward.contains("itemId"))
            ExpectKnown(AnyItemIds(), reward["itemId"], "achievements.json[" + std::to_string(i) + "].reward.itemId");
    }
}

// Ids that the game's code, tutorial, tours and trailer name directly.
TEST(ContentCatalog, IdsNamedByCodeExist) {
    // One catalogue file together with the ids that must be found in it. More records than these
    // are allowed.
    struct Case {
        const char* file;
        std::vector<const char*> ids;
    };
    // An id that is renamed in a catalogue has to be changed here and in the code that uses it.
    // The other tests check references between data files and would not notice a name that is
    // written in code.
    const std::vector<Case> cases = {
        {"config/buildings.json",
         {"planter", "sawmill", "harbor", "tower", "kitchen", "watchtower", "wind_turbine", "clinic", "tent", "net",
          "fishing", "recycler", "harpoon", "cannon", "lighthouse", "apartment", "research_lab", "fish_display",
          "smelter", "biofuel", "concrete_mixer", "electronics", "steel_wall", "fence", "sub_dock", "ship_dock",
          "greenhouse"}},
        {"config/floating_items.json", {"survivor", "treasure", "relic_crate", "deep_relic"}},
        {"config/items.json",
         {"steel_plate", "coral_concrete", "energy_can", "hourglass", "lucky_charm", "flare", "treasure_map"}},
        {"config/rods.json", {"rod_glow_2", "rod_glow_3"}},
        {"config/baits.json", {"glow_bait"}},
        {"config/regions.json", {"coral_isles"}},
    };
    for (const auto& c : cases) {
        const auto ids = IdSet({c.file});
        for (const char* id : c.ids) EXPECT_TRUE(ids.count(id)) << c.file << " lacks \"" << id << "\"";
    }
}

}  // namespace
}  // namespace content_test
