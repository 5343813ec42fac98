// Damaged and hostile save files fed to the real game scene: truncations,
// flipped bytes, wrong types per key, huge and negative numbers, deep
// nesting, oversized lists, a directory or FIFO in the file's place. None
// may crash or hang the start, and none may lose the player's file: an
// unreadable one is moved aside, a repaired one is copied aside before the
// first write, and one that needed no repair comes back as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/GameManager.h"
#include "Core/SaveSystem.h"
#include "HeadlessGame.h"
#include "Raft/RaftGrid.h"
#include "Survivors/SurvivorManager.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using test::HeadlessGame;

constexpr int64_t kNow = 1'800'000'000;

// A save as a real game writes it: the start square, two buildings, a
// plate, research points and a roster.
std::string BaseSave() {
    static const std::string text = [] {
        HeadlessGame g;
        g.Start();
        g.Step();
        game::SaveData& s = g.Hub().Save();
        s.tiles.clear();
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) s.tiles.push_back({x, y});
        s.buildings = {{1, 0, "planter", 2, 0, ""}, {-1, 1, "sawmill", 1, 0, ""}};
        s.tech = 42;
        s.raftLevel = 3;
        s.survivors = 0;
        s.lastSaveUnix = kNow - 10;
        return game::SaveSystem::Serialize(s);
    }();
    return text;
}

// Files next to the save whose name begins with the save's name + suffix.
std::vector<std::string> Beside(const HeadlessGame& g, const std::string& suffix) {
    std::vector<std::string> out;
    const std::string prefix = fs::path(g.SavePath()).filename().string() + suffix;
    for (const auto& e : fs::directory_iterator(g.DataDir()))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

std::string ReadText(const std::string& path) {
    std::string t;
    engine::Files::ReadAll(path, t);
    return t;
}

struct Outcome {
    std::string kept;      // "" none, "bad" moved aside, "repaired" copied aside
    std::string keptText;  // the kept file's bytes
    std::optional<game::SaveData> written;
    std::vector<std::string> warnings;
    int tiles = 0;
};

// Starts a game over `text` (or over what `place` puts at the save's path),
// plays a moment and writes the first save.
Outcome StartOver(const std::string& text, const std::function<void(const std::string&)>& place = nullptr) {
    HeadlessGame::Options o;
    o.wallClock = kNow;
    HeadlessGame g(o);
    if (place)
        place(g.SavePath());
    else
        EXPECT_TRUE(engine::Files::WriteAtomic(g.SavePath(), text));
    engine::LogCapture log;
    g.Start();
    g.Step(3);
    g.Hub().BeginGame();
    g.Step(3);
    g.Hub().SaveNow();
    Outcome out;
    for (const auto& l : log.Lines())
        if (l.level == engine::LogLevel::Warning) out.warnings.push_back(l.text);
    const auto bad = Beside(g, ".bad-");
    const auto repaired = Beside(g, ".repaired-");
    EXPECT_LE(bad.size() + repaired.size(), 1u);
    if (!bad.empty()) {
        out.kept = "bad";
        out.keptText = fs::is_regular_file(bad[0]) ? ReadText(bad[0]) : "";
    } else if (!repaired.empty()) {
        out.kept = "repaired";
        out.keptText = ReadText(repaired[0]);
    }
    out.written = g.ReadSaveFile();
    out.tiles = g.Hub().Raft() ? g.Hub().Raft()->DeckCount() : 0;
    return out;
}

// Nothing lost: the original bytes are kept aside, or the game took the
// file whole (the ground tiles and buildings it listed are all written back).
void ExpectNothingLost(const std::string& original, const Outcome& r, const std::string& label) {
    ASSERT_TRUE(r.written.has_value()) << label << ": the first save was not written";
    if (!r.kept.empty()) {
        EXPECT_EQ(r.keptText, original) << label << ": kept copy differs";
        return;
    }
    game::SaveData loaded;
    ASSERT_TRUE(game::SaveSystem::Parse(original, loaded)) << label;
    EXPECT_EQ(r.written->tiles.size(), loaded.tiles.size()) << label << ": tiles lost without a copy";
    EXPECT_EQ(r.written->buildings.size(), loaded.buildings.size()) << label << ": buildings lost without a copy";
    EXPECT_DOUBLE_EQ(r.written->tech, loaded.tech) << label;
    EXPECT_EQ(r.written->raftLevel, loaded.raftLevel) << label;
}

std::string WithKey(const std::string& base, const std::string& key, const Json& value) {
    Json j;
    EXPECT_TRUE(engine::ParseJson(base, j));
    j[key] = value;
    return engine::DumpJson(j);
}

TEST(HostileSave, TruncationsAndFlippedBytes) {
    const std::string base = BaseSave();
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t n : {size_t{1}, base.size() / 3, base.size() / 2, base.size() - 1})
        cases.push_back({"cut at " + std::to_string(n), base.substr(0, n)});
    // Bytes flipped across the file: inside keys, numbers, tiles and brackets.
    for (size_t i = 0; i < 24; ++i) {
        const size_t at = (i * 7919) % base.size();
        std::string t = base;
        t[at] = static_cast<char>(t[at] ^ (1 << (i % 7)));
        cases.push_back({"flip at " + std::to_string(at), t});
    }
    for (const auto& [label, text] : cases) {
        const Outcome r = StartOver(text);
        ExpectNothingLost(text, r, label);
    }
}

TEST(HostileSave, AValueOfTheWrongTypeKeepsTheOriginalAndNamesTheKey) {
    const std::string base = BaseSave();
    Json j;
    ASSERT_TRUE(engine::ParseJson(base, j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = it.key();
        const Json wrong = it->is_string() ? Json(7) : Json("x");
        const std::string text = WithKey(base, key, wrong);
        const Outcome r = StartOver(text);
        EXPECT_EQ(r.kept, "repaired") << key;
        EXPECT_EQ(r.keptText, text) << key;
        const bool named = std::any_of(r.warnings.begin(), r.warnings.end(), [&](const std::string& w) {
            return w.find("Save file repaired while loading") != std::string::npos && w.find(key) != std::string::npos;
        });
        EXPECT_TRUE(named) << key;
    }
}

TEST(HostileSave, HugeAndNegativeNumbers) {
    const std::string base = BaseSave();
    const std::vector<std::string> keys = {"raftLevel",  "tech",       "boughtTiles", "survivors",     "sharksKilled",
                                           "dives",      "nextSurvivorId", "equippedRod", "floorHintLayer",
                                           "itemsCaught", "starveSeconds", "timeOfDay",  "boostEndUnix",
                                           "researchEndUnix", "luckyEndUnix", "lastSaveUnix"};
    const std::vector<Json> values = {Json(-1), Json(-1e308), Json(-9.2e18), Json(1e308), Json(2147483647),
                                      Json(9223372036854775807LL)};
    for (const std::string& key : keys)
        for (const Json& v : values) {
            const std::string text = WithKey(base, key, v);
            const std::string label = key + "=" + v.dump();
            const Outcome r = StartOver(text);
            ExpectNothingLost(text, r, label);
            ASSERT_TRUE(r.written.has_value()) << label;
            EXPECT_GE(r.written->tech, 0) << label;
            EXPECT_GE(r.written->survivors, 0) << label;
        }
    // Negative amounts in lists and records are clamped, and the file kept.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, Json>>{{"resources", {{"wood", -5}, {"gold", -1e308}}},
                                                   {"achStats", Json::array({-1, 2})},
                                                   {"upgradeLevels", Json::array({-3})},
                                                   {"items", Json::array({{{"id", "steel_plate"}, {"count", -9}}})}}) {
        const std::string text = WithKey(base, key, value);
        const Outcome r = StartOver(text);
        EXPECT_EQ(r.kept, "repaired") << key;
        EXPECT_EQ(r.keptText, text) << key;
        ASSERT_TRUE(r.written.has_value()) << key;
        EXPECT_GE(r.written->resources.wood, 0) << key;
        EXPECT_GE(r.written->resources.gold, 0) << key;
        for (double s : r.written->achStats) EXPECT_GE(s, 0) << key;
        for (int l : r.written->upgradeLevels) EXPECT_GE(l, 0) << key;
        for (const auto& i : r.written->items) EXPECT_GT(i.count, 0) << key;
    }
}

TEST(HostileSave, DeepNestingAndThingsInTheFilesPlace) {
    const std::string base = BaseSave();
    const std::string deep = "{\"tiles\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Outcome r = StartOver(deep);
    EXPECT_EQ(r.kept, "bad");
    EXPECT_EQ(r.keptText, deep);
    ASSERT_TRUE(r.written.has_value()) << "a fresh game started and saved";

    // A directory: moved aside whole, a fresh game starts.
    r = StartOver("", [](const std::string& path) {
        fs::create_directories(path + "/inside");
    });
    EXPECT_EQ(r.kept, "bad");
    EXPECT_TRUE(r.written.has_value());

    // A FIFO would block a plain read for ever.
    r = StartOver("", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); });
    EXPECT_EQ(r.kept, "bad");
    EXPECT_TRUE(r.written.has_value());

    // A link to /dev/zero would read for ever.
    r = StartOver("", [](const std::string& path) { fs::create_symlink("/dev/zero", path); });
    EXPECT_EQ(r.kept, "bad");
    EXPECT_TRUE(r.written.has_value());
}

TEST(HostileSave, OversizedListsAndUntrustedStoreysAreCutWithTheOriginalKept) {
    const std::string base = BaseSave();
    struct Case {
        std::string label;
        std::string key;
        Json value;
    };
    Json tiles = Json::array();
    for (int x = 0; x < 450; ++x)
        for (int y = 0; y < 450; ++y) tiles.push_back({{"x", x - 225}, {"y", y - 225}});  // 202,500 tiles
    Json people = Json::array();
    for (int i = 1; i <= 10000; ++i) people.push_back({{"id", i}, {"name", "p"}});
    const std::vector<Case> cases = {
        {"200,000 tiles", "tiles", tiles},
        {"10,000 survivors", "people", people},
        {"storey INT_MAX", "floors", Json::array({{{"x", 0}, {"y", 0}, {"z", 2147483647}}})},
        {"storey 20,000,000", "floors", Json::array({{{"x", 1}, {"y", 0}, {"z", 20000000}}})},
        {"building on the hero cell", "buildings", Json::array({{{"x", 0}, {"y", 0}, {"id", "planter"}}})},
        {"building without a tile", "buildings", Json::array({{{"x", 40}, {"y", 40}, {"id", "planter"}}})},
        {"two on one cell", "buildings",
         Json::array({{{"x", 1}, {"y", 0}, {"id", "planter"}}, {{"x", 1}, {"y", 0}, {"id", "sawmill"}}})},
    };
    for (const Case& c : cases) {
        const std::string text = WithKey(base, c.key, c.value);
        const Outcome r = StartOver(text);
        EXPECT_EQ(r.kept, "repaired") << c.label;
        EXPECT_EQ(r.keptText, text) << c.label;
        ASSERT_TRUE(r.written.has_value()) << c.label;
        EXPECT_LE(r.written->tiles.size(), static_cast<size_t>(game::RaftGrid::kMinSavedTiles) * 2) << c.label;
        for (const auto& f : r.written->floors) EXPECT_LE(f.z, 3) << c.label;
        for (const auto& b : r.written->buildings) EXPECT_FALSE(b.x == 0 && b.y == 0 && b.layer == 0) << c.label;
        EXPECT_LE(r.written->people.size(), static_cast<size_t>(game::SurvivorManager::kMaxSavedPeople)) << c.label;
    }
    // An id this build does not know is kept as it was (newer content).
    const std::string text =
        WithKey(base, "buildings", Json::array({{{"x", 2}, {"y", 2}, {"id", "windmill_v9"}, {"level", 3}}}));
    const Outcome r = StartOver(text);
    ASSERT_TRUE(r.written.has_value());
    ASSERT_EQ(r.written->buildings.size(), 1u);
    EXPECT_EQ(r.written->buildings[0].id, "windmill_v9");
    EXPECT_EQ(r.written->buildings[0].level, 3);
}

TEST(HostileSave, ACleanFileIsNeitherCopiedNorChanged) {
    const std::string base = BaseSave();
    const Outcome r = StartOver(base);
    EXPECT_EQ(r.kept, "");
    ExpectNothingLost(base, r, "clean");
    for (const std::string& w : r.warnings) EXPECT_EQ(w.find("repaired"), std::string::npos) << w;
}

}  // namespace
