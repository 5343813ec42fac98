// The icon rule of the data check: every picture-showing definition names
// a drawn icon, and buildings and rods each have one of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "Data/DataCheck.h"
#include "Data/GameConfig.h"
#include "Data/IconCheck.h"
#include "engine/core/Files.h"

namespace content_test {
namespace {

// Puts each problem on a line of its own, so that a failed expectation prints the full list; an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// Compares whole lines, so the tests below pin the exact wording of a report, with its file name,
// id and quotes.
bool Has(const std::vector<std::string>& problems, const std::string& line) {
    for (const auto& p : problems)
        if (p == line) return true;
    return false;
}

TEST(ContentIcons, ShippedDefinitionsEachNameADrawnIcon) {
    game::GameConfig cfg = game::GameConfig::Load(ContentFiles::Dir());
    std::vector<std::string> problems;
    game::IconCheck::Run(cfg, problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(ContentIcons, MissingUnknownAndSharedIconsAreReported) {
    const std::string dir = engine::Files::Join(engine::Files::DataDir(), "icon-content");
    // The recursive copy does not overwrite, so a folder left by a run that stopped early would
    // make it throw.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(ContentFiles::Dir(), dir, std::filesystem::copy_options::recursive);
    // Reads the shipped file and writes the result into the copy, so the shipped content stays as
    // it is. A second edit of the same file would start from the shipped text again and lose the
    // first one. The ASSERT leaves only this lambda; the test itself goes on.
    auto edit = [&](const std::string& rel, auto&& f) {
        engine::Json j = ContentFiles::Read(rel);
        f(j);
        ASSERT_TRUE(engine::Files::WriteAtomic(engine::Files::Join(dir, rel), j.dump(2)));
    };
    // Taken from the content while it is edited, so the expected lines hold whatever ids and icons
    // the shipped files use.
    std::string firstBuilding, secondRod, firstRodIcon;
    edit("config/buildings.json", [&](engine::Json& j) {
        firstBuilding = j[0]["id"].get<std::string>();
        j[0].erase("icon");
    });
    edit("config/rods.json", [&](engine::Json& j) {
        secondRod = j[1]["id"].get<std::string>();
        firstRodIcon = j[0]["icon"].get<std::string>();
        // Rods 0 and 1 now share an icon. The report is expected against the later rod and names
        // the earlier one as the owner.
        j[1]["icon"] = j[0]["icon"];
    });
    edit("config/fish.json", [](engine::Json& j) { j[0]["icon"] = "no_such_picture"; });
    game::GameConfig cfg = game::GameConfig::Load(dir);
    std::vector<std::string> problems;
    game::IconCheck::Run(cfg, problems);
    EXPECT_TRUE(Has(problems, "config/buildings.json: " + firstBuilding + ": no icon")) << Joined(problems);
    EXPECT_TRUE(Has(problems, "config/rods.json: " + secondRod + ": icon \"" + firstRodIcon + "\" is also " +
                                  cfg.rods[0]->id + "'s"))
        << Joined(problems);
    EXPECT_TRUE(Has(problems, "config/fish.json: " + cfg.fish[0]->id + ": unknown icon \"no_such_picture\"")) << Joined(problems);
    // One problem for each edit and no more: the building without an icon must not also be counted
    // as unknown or shared.
    EXPECT_EQ(problems.size(), 3u) << Joined(problems);
    EXPECT_NE(game::DataCheck::Run(dir), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace content_test
