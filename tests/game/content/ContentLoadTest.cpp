// The shipped content loads through the game's own loader without a single
// problem, and a broken copy of it is refused with the file and key named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <functional>
#include <vector>

#include "ContentFiles.h"
#include "Data/DataCheck.h"
#include "Data/GameConfig.h"
#include "engine/core/Files.h"

namespace content_test {
namespace {

// Joins the problems for a failure message, one to a line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(ContentLoad, ShippedContentHasNoProblems) {
    std::vector<std::string> problems;
    // With a list passed in, the loader puts what it finds there, and the test can show it on
    // failure.
    game::GameConfig cfg = game::GameConfig::Load(ContentFiles::Dir(), &problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // An empty problem list would also fit a load that found nothing at all, so three of the lists
    // must hold entries.
    EXPECT_FALSE(cfg.levels.empty());
    EXPECT_FALSE(cfg.buildings.empty());
    EXPECT_FALSE(cfg.achievements.list.empty());
}

TEST(ContentLoad, CheckDataPasses) { EXPECT_EQ(game::DataCheck::Run(ContentFiles::Dir()), 0); }

// A copy of the shipped content in a temp folder, to break on purpose.
class BrokenContent : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so every test starts from an unbroken copy. The old
    // folder goes first because the copy refuses to overwrite files that are already there.
    void SetUp() override {
        dir_ = engine::Files::Join(engine::Files::DataDir(), "broken-content");
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(ContentFiles::Dir(), dir_, std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Rewrites one file with `edit` applied to its parsed JSON.
    template <class F>
    void Edit(const std::string& rel, F&& edit) {
        // The source is the shipped file, not the copy. Two calls for the same file would leave
        // only the second change, so a test that breaks one file in two places does both inside
        // one lambda.
        engine::Json j = ContentFiles::Read(rel);
        edit(j);
        // A failed write is recorded as fatal but returns only from Edit, not from the calling
        // test.
        ASSERT_TRUE(engine::Files::WriteAtomic(engine::Files::Join(dir_, rel), j.dump(2)));
    }
    // Goes through the loader alone. Tests that need the wider check of the whole folder call
    // DataCheck::Problems instead.
    std::vector<std::string> Problems() {
        std::vector<std::string> problems;
        game::GameConfig::Load(dir_, &problems);
        return problems;
    }
    // Both fragments must stand in the same problem. A file named in one line and a key named in
    // another do not count, while the wording around the fragments stays free to change.
    static bool Mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
        for (const auto& p : problems)
            if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
        return false;
    }
    std::string dir_;
};

TEST_F(BrokenContent, DanglingIdAndWrongTypeAreNamedWithFileAndKey) {
    Edit("config/buildings.json", [](engine::Json& j) {
        j[0]["requiredTech"] = "no_such_tech";
        j[1]["cycleSeconds"] = "fast";
    });
    // A misspelt item id in a second file: the loader has to go on after the problems in
    // buildings.json to report this one too.
    Edit("config/regions.json", [](engine::Json& j) { j[0]["loot"][0]["item"] = "stel_plate"; });
    const auto problems = Problems();
    EXPECT_TRUE(Mentions(problems, "config/buildings.json", "buildings[0].requiredTech")) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "config/buildings.json", "buildings[1].cycleSeconds")) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "config/regions.json", "\"stel_plate\"")) << Joined(problems);
    EXPECT_NE(game::DataCheck::Run(dir_), 0);
}

TEST_F(BrokenContent, EveryFileUnderTheFolderIsChecked) {
    // Not only config/: a file cut short anywhere under data/ is a problem.
    for (const char* rel : {"story.json", "sounds.json", "figures.json", "Channel/TapTapSettings.json"}) {
        SCOPED_TRACE(rel);
        const std::string path = engine::Files::Join(dir_, rel);
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAll(path, text));
        // Half of a JSON document has lost its closing bracket, so it cannot parse, whatever the
        // file holds.
        ASSERT_TRUE(engine::Files::WriteAtomic(path, text.substr(0, text.size() / 2)));
        const auto problems = game::DataCheck::Problems(dir_);
        EXPECT_TRUE(Mentions(problems, rel, "bad JSON")) << Joined(problems);
        EXPECT_NE(game::DataCheck::Run(dir_), 0);
        // Puts the full text back, so the next pass sees only its own broken file and the final
        // Run can return 0.
        ASSERT_TRUE(engine::Files::WriteAtomic(path, text));
    }
    EXPECT_EQ(game::DataCheck::Run(dir_), 0);
}

TEST_F(BrokenContent, ValuesThatCannotBePlayedAreProblemsAndBlockAStart) {
    struct Case {
        const char* file;
        // Each lambda has its own type; std::function lets them share one vector.
        std::function<void(engine::Json&)> edit;
        const char* mention;
    };
    // The values sit on both sides of what is playable: a radius of 5000 and of -1, layers of -1
    // and of two billion. The weight lists fail in three ways: empty, all zero, and with a
    // negative entry. A braced list of plain numbers such as {0, 0} becomes a JSON array, not an
    // object.
    const std::vector<Case> cases = {
        {"config/balance.json", [](engine::Json& j) { j["startRadius"] = 5000; }, "startRadius"},
        {"config/balance.json", [](engine::Json& j) { j["startRadius"] = -1; }, "startRadius"},
        {"config/balance.json", [](engine::Json& j) { j["maxLayers"] = -1; }, "maxLayers"},
        {"config/balance.json", [](engine::Json& j) { j["maxLayers"] = 2000000000; }, "maxLayers"},
        {"config/balance.json", [](engine::Json& j) { j["surfaceQualityWeights"] = engine::Json::array(); },
         "surfaceQualityWeights"},
        {"config/balance.json", [](engine::Json& j) { j["fishQualityWeights"] = {0, 0}; }, "fishQualityWeights"},
        {"config/balance.json", [](engine::Json& j) { j["floatingRankWeights"] = {1, -3}; }, "floatingRankWeights"},
        {"config/levels.json", [](engine::Json& j) { j = engine::Json::array(); }, "no raft levels"},
        {"config/levels.json", [](engine::Json& j) { j[2].erase("tileThreshold"); }, "levels[2].tileThreshold"},
        {"config/buildings.json", [](engine::Json& j) { j = engine::Json::array(); }, "no buildings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mention);
        const std::string path = engine::Files::Join(dir_, c.file);
        std::string original;
        // Kept to undo the edit at the end of the pass. Without that, problems from earlier cases
        // would pile up in the copy and could satisfy a later Mentions, as two cases share a
        // mention for startRadius and two for maxLayers.
        ASSERT_TRUE(engine::Files::ReadAll(path, original));
        Edit(c.file, c.edit);
        const auto problems = game::DataCheck::Problems(dir_);
        EXPECT_TRUE(Mentions(problems, c.file, c.mention)) << Joined(problems);
        EXPECT_NE(game::DataCheck::Run(dir_), 0);
        // A start refuses the same content with the same line.
        const auto blocking = game::DataCheck::BlockingProblems(dir_);
        EXPECT_TRUE(Mentions(blocking, c.file, c.mention)) << Joined(blocking);
        ASSERT_TRUE(engine::Files::WriteAtomic(path, original));
    }
    // With every file restored nothing blocks a start, which shows that the blocking lines above
    // came from the edits.
    EXPECT_TRUE(game::DataCheck::BlockingProblems(dir_).empty());
}

TEST_F(BrokenContent, UnknownEnumerationNameAndDuplicateIdAreReported) {
    // Two separate faults in one file. Both must be listed, so the unknown quality of the first
    // fish may not end the check before the repeated id of the second is seen.
    Edit("config/fish.json", [](engine::Json& j) {
        j[0]["quality"] = "Mythic";
        j[1]["id"] = j[0]["id"];
    });
    const auto problems = Problems();
    EXPECT_TRUE(Mentions(problems, "config/fish.json", "\"Mythic\"")) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "config/fish.json", "duplicate id")) << Joined(problems);
}

}  // namespace
}  // namespace content_test
