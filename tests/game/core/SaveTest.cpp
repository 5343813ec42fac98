// The save record, its file format and the file boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "Data/GameConfig.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The top-level keys in the exact order in which Serialize must write them. A field added to the
// save, dropped from it or moved within it has to be changed here too, along with the expected
// number of keys in the format test.
const std::vector<std::string> kSaveKeys = {
    "version", "resources", "tiles", "buildings", "survivors", "upgradeLevels", "boughtTiles", "raftLevel",
    "tutorialStep", "lastSaveUnix", "productionPerSec", "musicOn", "sfxOn", "itemsCaught", "sharksKilled",
    "piratesKilled", "seenShark", "seenPirate", "seenStorm", "victoryShown", "relics", "relicsFound",
    "relicIntroShown", "relicPanelOpened", "diveIntroShown", "dives", "adsWatched", "boostEndUnix", "adCooldowns",
    "storySeen", "saveVersion", "tech", "people", "nextSurvivorId", "starveSeconds", "items", "fish", "fishRecords",
    "nextFishUid", "rods", "equippedRod", "equippedBait", "fishCaught", "floorHintLayer", "techs", "researching",
    "researchEndUnix", "floors", "expeditions", "regionsVisited", "expeditionsDone", "timeOfDay", "luckyEndUnix",
    "achStats", "achDone", "achClaimed", "achBuilt"};

// Returns the keys in iteration order. The order checks work because engine::Json keeps the order
// of the text instead of sorting the keys.
std::vector<std::string> Keys(const engine::Json& j) {
    std::vector<std::string> k;
    for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
    return k;
}

// Fills the record with values that are easy to damage on the way through text: negative
// coordinates, long fractions, big integers, a name outside ASCII. Each list gets at least one
// element, so that the format test can look at the nested keys.
SaveData FullRecord() {
    SaveData s;
    s.version = 3;
    // 1e15 + 1 is exact as a double but needs all 16 digits in the text; a shorter number format
    // would lose the final 1.
    s.resources = {12.5, 3, 0.1, 1e15 + 1};
    s.tiles = {{0, 0}, {-1, 2}};
    s.buildings = {{1, -2, "sawmill", 3, 1, "a|b"}};
    s.survivors = 4;
    s.upgradeLevels = {1, 0, 2};
    s.boughtTiles = 17;
    s.raftLevel = 5;
    s.tutorialStep = 9;
    s.lastSaveUnix = 1766718000;
    // 1.0 / 3.0 has no short decimal form, so it comes back equal only if enough digits are
    // written.
    s.productionPerSec = {0.25, 0, 1.0 / 3.0, 0};
    s.musicOn = false;
    s.sfxOn = false;
    s.itemsCaught = 1234567.0;
    s.sharksKilled = 2;
    s.piratesKilled = 1;
    s.seenShark = s.seenPirate = s.seenStorm = s.victoryShown = true;
    s.relics = {{"old_compass", 2}};
    s.relicsFound = 3;
    s.relicIntroShown = s.relicPanelOpened = s.diveIntroShown = true;
    s.dives = 6;
    s.adsWatched = 8;
    s.boostEndUnix = 9007199254740993LL;  // not representable as a double
    s.adCooldowns = {0, 1766718100};
    s.storySeen = {"prologue", "ch1"};
    s.saveVersion = 2;
    s.tech = 42.75;
    SurvivorSave p;
    p.id = 7;
    p.name = "阿青";
    p.variant = 2;
    // None is a good probe because its stored number, 99, is not simply the next one in a row.
    p.specialty = Specialty::None;
    p.rank = 3;
    p.manual = true;
    p.jobX = 1;
    p.jobY = -1;
    p.jobLayer = 2;
    p.away = true;
    p.joinedUnix = 1766700000;
    s.people = {p};
    s.nextSurvivorId = 8;
    s.starveSeconds = 12.3f;
    s.items = {{"plank", 5}};
    s.fish = {{1, "cod", 0.46f}};
    s.fishRecords = {{"cod", 2, 1.37f}};
    s.nextFishUid = 2;
    s.rods = {{"bamboo_rod", 2}};
    s.equippedRod = 0;
    s.equippedBait = "worm";
    s.fishCaught = 2;
    s.floorHintLayer = 1;
    s.techs = {"carpentry"};
    s.researching = "navigation";
    s.researchEndUnix = 1766719000;
    s.floors = {{1, 1, 1}};
    // In order: region, vehicle, start, end, crew ids, seed and the doubled flag. The negative
    // seed checks that the sign survives.
    s.expeditions = {{"reef", VehicleType::Submarine, 100, 280, {7, 9}, -12345, true}};
    s.regionsVisited = {"reef"};
    s.expeditionsDone = 1;
    s.timeOfDay = 0.7312f;
    s.luckyEndUnix = 5;
    s.achStats = std::vector<double>(43, 0.5);
    s.achDone = {"first_catch"};
    s.achClaimed = {"first_catch"};
    s.achBuilt = {"sawmill"};
    return s;
}

TEST(SaveFormat, CompactJsonWithEveryKeyInDeclarationOrder) {
    const std::string text = SaveSystem::Serialize(FullRecord());
    // No string in the record holds a line break or a colon followed by a space, so a match here
    // could come only from pretty printing.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    engine::Json j;
    ASSERT_TRUE(engine::ParseJson(text, j));
    // Comparing whole lists catches a missing key, an extra key and a changed order in one step.
    EXPECT_EQ(Keys(j), kSaveKeys);
    EXPECT_EQ(kSaveKeys.size(), 57u);

    // The nested objects have a fixed key order as well. One element of each list is enough, as
    // FullRecord fills them all.
    EXPECT_EQ(Keys(j["resources"]), (std::vector<std::string>{"wood", "scrap", "food", "gold"}));
    EXPECT_EQ(Keys(j["tiles"][0]), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Keys(j["floors"][0]), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Keys(j["buildings"][0]), (std::vector<std::string>{"x", "y", "id", "level", "layer", "data"}));
    EXPECT_EQ(Keys(j["people"][0]), (std::vector<std::string>{"id", "name", "variant", "specialty", "rank", "manual",
                                                              "jobX", "jobY", "jobLayer", "away", "joinedUnix"}));
    EXPECT_EQ(Keys(j["items"][0]), (std::vector<std::string>{"id", "count"}));
    EXPECT_EQ(Keys(j["fish"][0]), (std::vector<std::string>{"uid", "id", "weight"}));
    EXPECT_EQ(Keys(j["fishRecords"][0]), (std::vector<std::string>{"id", "count", "best"}));
    EXPECT_EQ(Keys(j["rods"][0]), (std::vector<std::string>{"id", "level"}));
    EXPECT_EQ(Keys(j["relics"][0]), (std::vector<std::string>{"id", "level"}));
    EXPECT_EQ(Keys(j["expeditions"][0]), (std::vector<std::string>{"regionId", "vehicle", "startUnix", "endUnix",
                                                                   "crew", "seed", "doubled"}));
    // Enumerations are their integers; Specialty None is 99.
    EXPECT_EQ(j["people"][0]["specialty"], 99);
    EXPECT_EQ(j["expeditions"][0]["vehicle"], 1);
    // Checked in the raw text, because a trip through a double would turn the last digit from 3
    // into 2.
    EXPECT_NE(text.find("\"boostEndUnix\":9007199254740993"), std::string::npos);
    EXPECT_NE(text.find("\"weight\":0.46"), std::string::npos);
}

TEST(SaveFormat, RoundTripReadsBackEveryValueExactly) {
    const SaveData a = FullRecord();
    SaveData b;
    ASSERT_TRUE(SaveSystem::Parse(SaveSystem::Serialize(a), b));
    // Comparing the two texts covers every written field without needing an equality operator on
    // SaveData. It cannot notice a value that Serialize itself loses, as both texts would lack it,
    // so the lines below compare chosen fields with their original values.
    EXPECT_EQ(SaveSystem::Serialize(b), SaveSystem::Serialize(a));
    EXPECT_EQ(b.boostEndUnix, 9007199254740993LL);
    EXPECT_EQ(b.resources.gold, 1e15 + 1);
    EXPECT_EQ(b.productionPerSec.food, 1.0 / 3.0);
    // Floats are compared exactly here, not within a tolerance: the text must carry enough digits
    // to restore the same bits.
    EXPECT_EQ(b.timeOfDay, 0.7312f);
    EXPECT_EQ(b.starveSeconds, 12.3f);
    EXPECT_EQ(b.fish[0].weight, 0.46f);
    EXPECT_EQ(b.people[0].specialty, Specialty::None);
    EXPECT_EQ(b.people[0].name, "阿青");
    EXPECT_EQ(b.expeditions[0].crew, (std::vector<int>{7, 9}));
    EXPECT_EQ(b.expeditions[0].seed, -12345);
    EXPECT_EQ(b.floors[0], (LayerCell{1, 1, 1}));
}

// Files from older and newer builds must both load. A missing or null key leaves the default, and
// unknown keys are skipped at the top level as well as inside a building.
TEST(SaveFormat, MissingNullAndUnknownKeys) {
    SaveData s;
    ASSERT_TRUE(SaveSystem::Parse(
        R"({"raftLevel":4,"people":null,"items":null,"mystery":[1,2],"buildings":[{"id":"planter","future":1}],"tech":1})",
        s));
    EXPECT_EQ(s.raftLevel, 4);
    EXPECT_TRUE(s.people.empty());
    EXPECT_TRUE(s.items.empty());
    ASSERT_EQ(s.buildings.size(), 1u);
    EXPECT_EQ(s.buildings[0].id, "planter");
    EXPECT_EQ(s.buildings[0].level, 1);  // missing nested key keeps its default
    // A whole number in the text is accepted for a floating-point field.
    EXPECT_EQ(s.tech, 1);
    // These keys are absent from the text, so the values are the defaults of SaveData.
    EXPECT_TRUE(s.musicOn);
    EXPECT_FLOAT_EQ(s.timeOfDay, 0.28f);
    EXPECT_EQ(s.nextSurvivorId, 1);
}

// One bad value must not cost the player the whole save: Parse still succeeds and only that field
// keeps its default. 1e30 does not fit an int, 2.5 is not whole, "7" is a string, -9.3e18 lies
// below the int64 minimum of about -9.22e18, and 0 is not a boolean. 3.0 is whole, so it is taken
// as 3.
TEST(SaveFormat, NumbersOfTheWrongKindOrOutOfRangeKeepTheDefault) {
    SaveData s;
    ASSERT_TRUE(SaveSystem::Parse(
        R"({"raftLevel":1e30,"dives":2.5,"boughtTiles":"7","adsWatched":3.0,"lastSaveUnix":-9.3e18,"musicOn":0})", s));
    EXPECT_EQ(s.raftLevel, 1);
    EXPECT_EQ(s.dives, 0);
    EXPECT_EQ(s.boughtTiles, 0);
    EXPECT_EQ(s.adsWatched, 3);
    EXPECT_EQ(s.lastSaveUnix, 0);
    EXPECT_TRUE(s.musicOn);
}

// JSON has no way to write NaN or infinity, so they are written as 0 and the file stays readable.
TEST(SaveFormat, NonFiniteNumbersNeverReachTheFile) {
    SaveData s;
    s.resources.wood = std::numeric_limits<double>::quiet_NaN();
    s.resources.gold = std::numeric_limits<double>::infinity();
    s.starveSeconds = -std::numeric_limits<float>::infinity();
    s.achStats = {std::numeric_limits<double>::quiet_NaN(), 2};
    const std::string text = SaveSystem::Serialize(s);
    engine::Json j;
    ASSERT_TRUE(engine::ParseJson(text, j)) << text;
    EXPECT_EQ(j["resources"]["wood"], 0);
    EXPECT_EQ(j["resources"]["gold"], 0);
    EXPECT_EQ(j["starveSeconds"], 0);
    // The bad element before it must keep its place in the list, or the 2 would slide to index 0
    // and count for another statistic.
    EXPECT_EQ(j["achStats"][1], 2);
}

// Setting an index past the end fills the gap with zeros. Reading past the end, or at a negative
// index, returns 0.
TEST(SaveRecord, UpgradeLevelsAndAdCooldownsGrowWithZeros) {
    SaveData s;
    s.SetUpgradeLevel(4, 3);
    EXPECT_EQ(s.upgradeLevels, (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_EQ(s.UpgradeLevel(4), 3);
    EXPECT_EQ(s.UpgradeLevel(9), 0);
    EXPECT_EQ(s.UpgradeLevel(-1), 0);
    s.SetUpgradeLevel(1, 2);
    // Still five entries: the earlier read at index 9 did not grow the list, and setting index 1
    // replaced a value in place.
    EXPECT_EQ(s.upgradeLevels, (std::vector<int>{0, 2, 0, 0, 3}));

    s.adCooldowns = {55};
    s.SetAdCooldown(2, 1766718000);
    // Index 0 keeps its 55, and the skipped index 1 is filled with 0, which is also what a read
    // past the end gives.
    EXPECT_EQ(s.adCooldowns, (std::vector<int64_t>{55, 0, 1766718000}));
    EXPECT_EQ(s.AdCooldownUntil(2), 1766718000);
    EXPECT_EQ(s.AdCooldownUntil(21), 0);
}

// With the default radius of 1 the raft is 3 by 3 tiles around the origin. lastSaveUnix stays 0,
// since only Save stamps it.
TEST(SaveRecord, NewGameHasStartResourcesAndASquareOfTilesRowByRow) {
    GameConfig cfg;
    SaveData s = SaveSystem::NewGame(cfg);
    EXPECT_EQ(s.resources, Cost(40, 0, 20, 0));
    EXPECT_EQ(s.raftLevel, 1);
    EXPECT_EQ(s.lastSaveUnix, 0);
    const std::vector<GridCell> expected = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                                            {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    EXPECT_EQ(s.tiles, expected);

    cfg.startRadius = 2;
    cfg.startResources = {1, 2, 3, 4};
    SaveData big = SaveSystem::NewGame(cfg);
    // Radius 2 covers -2 to 2 on both axes, so 5 * 5 = 25 tiles. y runs fastest: the second tile
    // is (-2, -1), not (-1, -2).
    EXPECT_EQ(big.tiles.size(), 25u);
    EXPECT_EQ(big.tiles.front(), (GridCell{-2, -2}));
    EXPECT_EQ(big.tiles[1], (GridCell{-2, -1}));
    EXPECT_EQ(big.tiles.back(), (GridCell{2, 2}));
    EXPECT_EQ(big.resources, Cost(1, 2, 3, 4));
}

// Both id counters must be at least 1. Values of 0 or below are raised to 1, while valid ones such
// as 5 and 9 are left alone, or ids already given out could be used again. Only saveVersion is
// stamped; version is a separate field and keeps its value.
TEST(SaveRecord, MigrateRepairsIdsAndStampsTheVersionOnly) {
    struct Case {
        int nextSurvivorId, nextFishUid, expectedSurvivorId, expectedFishUid;
    };
    const Case cases[] = {{0, 0, 1, 1}, {-3, -1, 1, 1}, {5, 9, 5, 9}};
    for (const auto& c : cases) {
        SaveData s;
        s.version = 1;
        s.nextSurvivorId = c.nextSurvivorId;
        s.nextFishUid = c.nextFishUid;
        SaveSystem::Migrate(s);
        EXPECT_EQ(s.nextSurvivorId, c.expectedSurvivorId);
        EXPECT_EQ(s.nextFishUid, c.expectedFishUid);
        EXPECT_EQ(s.saveVersion, 2);
        EXPECT_EQ(s.version, 1);
    }
}

// Runs the tests against real files in the data folder, with a file name for each test and a clock
// that stands still. File name and clock are global settings, so they are set before each test and
// put back after it.
class SaveFileTest : public ::testing::Test {
protected:
    // The name has to be set before CleanUp, which finds its files by that prefix. Cleaning here
    // as well as in TearDown removes what an aborted run may have left.
    void SetUp() override {
        name_ = std::string("save_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        SaveSystem::SetFileName(name_);
        engine::Time::SetWallClock([] { return int64_t{1766718000}; });  // 2025-12-26 03:00:00 UTC
        CleanUp();
    }
    void TearDown() override {
        CleanUp();
        SaveSystem::SetFileName(SaveSystem::kDefaultFileName);
        engine::Time::SetWallClock(nullptr);
    }
    // An ASSERT inside a helper ends only the helper, not the test that called it; the test is
    // still marked as failed.
    void Write(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAtomic(SaveSystem::FilePath(), text)); }
    std::string Read(const std::string& path) {
        std::string t;
        engine::Files::ReadAll(path, t);
        return t;
    }
    // Lists every file in the data folder whose name starts with this test's save name, so
    // set-aside copies and temporary files show up too. The directory order is unspecified, so
    // tests compare the result only when a single file is expected.
    std::vector<std::string> Siblings() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(engine::Files::DataDir())) {
            std::string n = e.path().filename().string();
            if (n.rfind(name_, 0) == 0) out.push_back(n);
        }
        return out;
    }
    // Siblings has finished its listing before the first file is removed, so the folder does not
    // change during the iteration.
    void CleanUp() {
        for (const auto& n : Siblings()) fs::remove(fs::path(engine::Files::DataDir()) / n);
    }
    std::string name_;
};

// The setting is a name only, and FilePath places it in the data folder. TearDown puts the default
// back for later tests.
TEST_F(SaveFileTest, FileNameIsASetting) {
    SaveSystem::SetFileName("autotest_save.json");
    EXPECT_EQ(SaveSystem::FileName(), "autotest_save.json");
    EXPECT_EQ(fs::path(SaveSystem::FilePath()).filename(), "autotest_save.json");
    EXPECT_EQ(fs::path(SaveSystem::FilePath()).parent_path(), fs::path(engine::Files::DataDir()));
    SaveSystem::SetFileName("");
    EXPECT_EQ(SaveSystem::FileName(), "brinevale_save.json");
}

// Neither case is an error, as a first start looks just like this. Unlike unreadable content, the
// file is left where it is.
TEST_F(SaveFileTest, NoFileOrEmptyFileLoadsNothingWithoutWarning) {
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::Load().has_value());
    Write("");
    EXPECT_FALSE(SaveSystem::Load().has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_TRUE(engine::Files::Exists(SaveSystem::FilePath()));
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideAndReportedExactly) {
    // Four ways to fail: an object cut off in the middle, plain text, valid JSON that is an array
    // instead of an object, and bytes that are not valid UTF-8.
    const char* garbage[] = {"{\"raftLevel\":3,", "not json at all", "[1,2,3]", "\xff\xfe garbage"};
    for (const char* text : garbage) {
        // The clock stands still, so the copy kept in the previous round has the very name
        // expected in this one. Without the cleanup the new copy would get a number at the end.
        CleanUp();
        Write(text);
        // The capture is created anew in each round, so exactly one warning is expected every
        // time.
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem::Load().has_value()) << text;
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u) << text;
        const std::string& line = log.Lines().front().text;
        EXPECT_EQ(line.rfind("Save file unreadable, starting fresh: ", 0), 0u) << line;
        // Something must follow the fixed text, so that the log also gives a reason.
        EXPECT_GT(line.size(), std::string("Save file unreadable, starting fresh: ").size());

        // The player's file is not lost: it sits beside, untouched.
        EXPECT_FALSE(engine::Files::Exists(SaveSystem::FilePath()));
        // The time in the name is the fixed clock in UTC, in a form without colons, which Windows
        // does not allow in file names.
        const std::string kept = engine::Files::DataPath(name_ + ".bad-20251226T030000Z");
        ASSERT_TRUE(engine::Files::Exists(kept)) << text;
        EXPECT_EQ(Read(kept), text);

        // The fresh game's first save does not touch the kept file.
        SaveData fresh;
        ASSERT_TRUE(SaveSystem::Save(fresh));
        EXPECT_EQ(Read(kept), text);
    }
}

// Load moves the broken file away, so the second Write creates a new one. As the clock has not
// moved, both would get the same name; the second takes -1 instead of overwriting the first.
TEST_F(SaveFileTest, SecondUnreadableFileInTheSameSecondGetsItsOwnName) {
    Write("broken one");
    SaveSystem::Load();
    Write("broken two");
    SaveSystem::Load();
    EXPECT_EQ(Read(engine::Files::DataPath(name_ + ".bad-20251226T030000Z")), "broken one");
    EXPECT_EQ(Read(engine::Files::DataPath(name_ + ".bad-20251226T030000Z-1")), "broken two");
}

// Load does not migrate by itself: saveVersion is still 0 after it and becomes 2 only through
// Migrate. Callers have to run the two in this order.
TEST_F(SaveFileTest, EmptyObjectLoadsDefaultsThenMigrates) {
    Write("{}");
    auto s = SaveSystem::Load();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->version, 1);
    EXPECT_EQ(s->raftLevel, 1);
    EXPECT_EQ(s->saveVersion, 0);
    EXPECT_TRUE(s->people.empty());
    SaveSystem::Migrate(*s);
    EXPECT_EQ(s->saveVersion, 2);
}

// Parsing alone would accept the stored uid of 0, and Migrate then lifts it to 1. Resource keys
// that are not in the file read as 0.
TEST_F(SaveFileTest, OldFileWithoutNewerListsAndZeroUid) {
    Write(R"({"version":1,"raftLevel":2,"nextFishUid":0,"resources":{"wood":5}})");
    auto s = SaveSystem::Load();
    ASSERT_TRUE(s.has_value());
    SaveSystem::Migrate(*s);
    EXPECT_TRUE(s->people.empty());
    EXPECT_TRUE(s->items.empty());
    EXPECT_EQ(s->nextFishUid, 1);
    EXPECT_EQ(s->resources, Cost(5, 0, 0, 0));
}

TEST_F(SaveFileTest, LoadingNeverChangesTheFile) {
    // The space after the comma and the unknown key would both vanish if Load wrote the save back,
    // so comparing the text reveals any rewrite.
    const std::string text = R"({"raftLevel":3, "unknownKey":true})";
    Write(text);
    ASSERT_TRUE(SaveSystem::Load().has_value());
    EXPECT_EQ(Read(SaveSystem::FilePath()), text);
    EXPECT_EQ(Siblings(), (std::vector<std::string>{name_}));
}

TEST_F(SaveFileTest, SaveStampsWritesAtomicallyAndReadsBack) {
    SaveData s = FullRecord();
    ASSERT_TRUE(SaveSystem::Save(s));
    // Save writes the time into the caller's record, not only into the file. The comparison below
    // therefore has the same stamp on both sides.
    EXPECT_EQ(s.lastSaveUnix, 1766718000);
    EXPECT_EQ(Siblings(), (std::vector<std::string>{name_}));  // no .tmp left behind
    auto back = SaveSystem::Load();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(SaveSystem::Serialize(*back), SaveSystem::Serialize(s));
}

// The folder does not exist and Save does not create it, so the write fails. The stamp is set
// before the write and is not taken back, hence the new time in memory in spite of the false
// result and the single warning.
TEST_F(SaveFileTest, FailedWriteWarnsAndKeepsTheStampInMemory) {
    SaveSystem::SetFileName("missing_folder/brinevale_save.json");
    SaveData s;
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::Save(s));
    EXPECT_EQ(s.lastSaveUnix, 1766718000);
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log.Lines().front().text.rfind("Save failed: ", 0), 0u);
}

// Delete reports whether the file is gone, not whether it removed one, so a second call succeeds
// as well and logs no warning.
TEST_F(SaveFileTest, DeleteRemovesTheFileAndNoFileIsFine) {
    SaveData s;
    ASSERT_TRUE(SaveSystem::Save(s));
    engine::LogCapture log;
    EXPECT_TRUE(SaveSystem::Delete());
    EXPECT_FALSE(engine::Files::Exists(SaveSystem::FilePath()));
    EXPECT_TRUE(SaveSystem::Delete());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace game
