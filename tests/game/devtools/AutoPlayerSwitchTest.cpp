// The runner's command-line switches: which flags switch it on, how folder
// switches take their values, and that unusable folders are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DevTools/AutoPlayer.h"
#include "HeadlessGame.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// Feeds argument lists to ParseSwitches on a bare AutoPlayer that belongs to no scene, then
// compares the public fields it leaves behind. The table rows cover flags and folder values, and a
// separate test covers folders that cannot be used. The last test checks engine::CommandLine, the
// static store for the program's arguments.
struct SwitchCase {
    const char* label;
    std::vector<std::string> args;  // after the program name
    bool active, quick, trailer, stills;
    std::string frameDir, shotDir;
};

class AutoPlayerSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(AutoPlayerSwitches, SetTheFieldsTheyName) {
    const SwitchCase& c = GetParam();
    // A new runner for each row, so fields that no switch names show their defaults.
    game::AutoPlayer runner;
    // The program name goes first, as in argv, so a row lists only what follows it.
    std::vector<std::string> args{"brinevale"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    runner.ParseSwitches(args);
    EXPECT_EQ(runner.active, c.active);
    EXPECT_EQ(runner.quick, c.quick);
    EXPECT_EQ(runner.trailer, c.trailer);
    EXPECT_EQ(runner.stills, c.stills);
    EXPECT_EQ(runner.frameDir, c.frameDir);
    EXPECT_EQ(runner.shotDir, c.shotDir);
}

// The rows fix these rules: -autotest, -trailer and -stills each activate the runner, and -stills
// turns on trailer as well; -quick and the folder switches alone do not activate it. Flags must
// match exactly, and no flag turns another off. A folder switch at the end of the list has no
// value and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoPlayerSwitches,
    ::testing::Values(
        SwitchCase{"none", {}, false, false, false, false, "", ""},
        SwitchCase{"quickAlone", {"-quick"}, false, true, false, false, "", ""},
        SwitchCase{"autotestQuick", {"-autotest", "-quick"}, true, true, false, false, "", ""},
        SwitchCase{"trailer", {"-trailer"}, true, false, true, false, "", ""},
        SwitchCase{"stills", {"-stills"}, true, false, true, true, "", ""},
        SwitchCase{"caseSensitive", {"-AUTOTEST", "-Trailer", "--autotest"}, false, false, false, false, "", ""},
        SwitchCase{"flagsOnlyTurnOn", {"-stills", "-autotest"}, true, false, true, true, "", ""},
        SwitchCase{"folders", {"-framedir", "out/f", "-shotdir", "out/s"}, false, false, false, false, "out/f", "out/s"},
        SwitchCase{"laterFolderWins", {"-shotdir", "a", "-shotdir", "b"}, false, false, false, false, "", "b"},
        SwitchCase{"framedirLastIgnored", {"-autotest", "-framedir"}, true, false, false, false, "", ""},
        SwitchCase{"shotdirLastIgnored", {"-shotdir"}, false, false, false, false, "", ""},
        // The value after a folder switch is scanned like any other argument.
        SwitchCase{"valueScannedToo", {"-shotdir", "-autotest"}, true, false, false, false, "", "-autotest"}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.label); });

TEST(AutoPlayerSwitchSafety, EmptyOrFileFolderValuesAreRefusedWithAMessage) {
    test::HeadlessGame g;  // a fresh data folder to put a file in
    std::string file = engine::Files::Join(g.DataDir(), "not_a_folder.txt");
    ASSERT_TRUE(engine::Files::WriteAtomic(file, "x"));

    engine::LogCapture log;
    game::AutoPlayer runner;
    // A value set beforehand shows that a refused folder clears the field instead of leaving the
    // earlier path in place.
    runner.shotDir = "keep";
    runner.ParseSwitches({"brinevale", "-autotest", "-shotdir", file, "-framedir", ""});
    // A refused folder does not stop the other switches from taking effect.
    EXPECT_TRUE(runner.active);
    EXPECT_EQ(runner.shotDir, "");
    EXPECT_EQ(runner.frameDir, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a folder"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "-framedir: empty folder path"));

    // A folder that does not exist yet is fine: the runner makes it.
    runner.ParseSwitches({"brinevale", "-shotdir", engine::Files::Join(g.DataDir(), "new/deeper")});
    EXPECT_EQ(runner.shotDir, engine::Files::Join(g.DataDir(), "new/deeper"));
}

TEST(CommandLineStore, KeepsArgvInOrderIncludingTheProgram) {
    const char* argv[] = {"brinevale", "-autotest", "", "-shotdir"};
    // The count must match the array above. The empty third argument has to survive as an entry of
    // its own, or later values would shift.
    engine::CommandLine::Set(4, argv);
    EXPECT_EQ(engine::CommandLine::Args(), (std::vector<std::string>{"brinevale", "-autotest", "", "-shotdir"}));
    // Leaves the store without even a program name, and keeps these arguments from reaching later
    // tests, since the store is shared.
    engine::CommandLine::Reset();
    EXPECT_TRUE(engine::CommandLine::Args().empty());
}

}  // namespace
