// The hub's start-up, save points and reset, in the headless game scene.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "Core/GameEvents.h"
#include "Core/GameManager.h"
#include "Core/Inventory.h"
#include "Core/SaveSystem.h"
#include "HubTestScene.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using test::HubSceneOptions;
using test::HubTestScene;

// Reads the save every frame, as the HUD and most managers do.
class SaveReader : public engine::Component {
public:
    // The hub is looked up again each frame instead of being cached, because a reload replaces it;
    // when there is no hub the last value simply stays.
    void Update() override {
        if (game::GameManager* hub = game::GameManager::I()) lastLevel = hub->Save().raftLevel;
    }
    // Static, so the value can still be read after the reload has destroyed the component that
    // wrote it.
    static inline int lastLevel = 0;
};

TEST(HubStartup, FirstLaunchStartsANewGameOnTheTitle) {
    HubTestScene g;
    g.Step();
    game::GameManager& hub = g.Hub();
    const game::GameConfig& cfg = hub.Config();

    // Stops the test here if there is no save, since the checks below read through Save().
    ASSERT_TRUE(hub.HasSave());
    EXPECT_EQ(hub.Save().raftLevel, 1);
    EXPECT_EQ(hub.RaftLevelIndex(), 1);
    EXPECT_EQ(hub.Save().resources, cfg.startResources);
    EXPECT_EQ(hub.Bank().ToCost(), cfg.startResources);
    // The start deck is a full square around the centre cell: a radius of 1 gives a side of 2 * 1
    // + 1 = 3 and so 9 tiles.
    const size_t side = 2 * static_cast<size_t>(cfg.startRadius) + 1;
    EXPECT_EQ(hub.Save().tiles.size(), side * side);
    // A stamp of 0 marks a game that has not been saved yet, which goes with the zero offline
    // reward checked next.
    EXPECT_EQ(hub.Save().lastSaveUnix, 0);
    EXPECT_TRUE(hub.PendingOffline().IsZero());
    EXPECT_FALSE(hub.Inventory().Rods().empty()) << "a first rod is given";

    // On the title: nothing started, nothing written, the raft rebuilt once.
    EXPECT_FALSE(hub.Started());
    EXPECT_FALSE(g.SaveFileExists());
    // The count of 1 catches both a raft that was never rebuilt from the save and one rebuilt
    // twice during start-up.
    EXPECT_EQ(g.Raft()->builds, 1);
    EXPECT_EQ(g.UI()->calls, std::vector<std::string>{"Title"});
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(hub.ExecutionOrder(), -100);

    // The title's start action begins gameplay; a zero reward shows no popup.
    ASSERT_TRUE(g.UI()->titleStart);
    g.UI()->titleStart();
    EXPECT_TRUE(hub.Started());
    EXPECT_EQ(g.UI()->calls, std::vector<std::string>{"Title"});
}

TEST(HubStartup, ExistingSaveIsLoadedAndRepaired) {
    HubTestScene g;
    game::SaveData saved;
    saved.raftLevel = 3;
    // The negative food value and the fish uid of 0 are deliberately invalid: loading has to raise
    // them to 0 and 1, while the valid values 5, 6 and 8 come through unchanged.
    saved.resources = {5, 6, -7, 8};
    saved.nextFishUid = 0;
    // The file has to exist before the first Step, because that is when the hub loads it. The
    // stamp lies 10 seconds before the test's wall clock, too short an absence for an offline
    // reward.
    g.WriteSaveFile(saved, g.WallClock() - 10);
    g.Step();

    game::GameManager& hub = g.Hub();
    EXPECT_EQ(hub.Save().raftLevel, 3);
    EXPECT_EQ(hub.Save().saveVersion, 2);
    EXPECT_EQ(hub.Save().nextFishUid, 1);
    EXPECT_EQ(hub.Bank().ToCost(), game::Cost(5, 6, 0, 8)) << "negative balances start at 0";
    EXPECT_TRUE(hub.PendingOffline().IsZero()) << "10 s away pays nothing";
}

TEST(HubStartup, SceneStartDropsSubscribersOfThePreviousScene) {
    int calls = 0;
    // Subscribed before the scene is created, so this handler stands for one left over from an
    // earlier scene. If Start did not clear the event, the raise below would bring the count to 1.
    game::GameEvents::LevelUp.Add([&calls](int) { ++calls; });
    HubTestScene g;
    g.Start();
    game::GameEvents::RaiseLevelUp(2);
    EXPECT_EQ(calls, 0);
}

TEST(HubStartup, WithoutTitleScreenTheAppBeginsOnTheFirstFrame) {
    test::HeadlessGame::Options options;
    options.beginWithoutTitle = true;
    test::HeadlessGame g(options);
    // Start alone must not begin gameplay; the first Step does, so the two calls are checked
    // separately.
    g.Start();
    EXPECT_FALSE(g.Hub().Started());
    g.Step();
    EXPECT_TRUE(g.Hub().Started());
}

TEST(HubStartup, TheRealSceneRunsWithoutStandIns) {
    // Nothing but the game's own scene: it runs, autosaves, and the file
    // holds the raft the scene rebuilt.
    test::HeadlessGame g;
    g.Step();
    g.Hub().BeginGame();
    // 25 seconds is past the 20 second autosave interval, so the periodic save runs as well as the
    // ones for pause and quit.
    g.StepSeconds(25);
    g.Pause(true);
    g.Quit();
    EXPECT_TRUE(g.Hub().Started());
    ASSERT_TRUE(g.SaveFileExists());
    std::optional<game::SaveData> saved = g.ReadSaveFile();
    ASSERT_TRUE(saved.has_value());
    // Nine tiles is the 3 x 3 starting deck. An empty list here would mean the save was written
    // without collecting the raft's tiles.
    EXPECT_EQ(saved->tiles.size(), 9u);
}

TEST(HubStartup, WithoutARaftNoSaveIsWritten) {
    // Without the raft a save would lose the player's tiles.
    test::HeadlessGame::Options options;
    // With only the hub in the scene there is no raft to supply tiles. The test then passes
    // through the autosave, pause and quit save points in turn, and none of them may create a
    // file.
    options.hubOnly = true;
    test::HeadlessGame g(options);
    g.Step();
    g.Hub().BeginGame();
    g.StepSeconds(25);
    g.Pause(true);
    g.Quit();
    EXPECT_TRUE(g.Hub().Started());
    EXPECT_FALSE(g.SaveFileExists());
}

TEST(HubFrame, DrivesTheOceanEveryFrameAlsoOnTheTitle) {
    HubTestScene g;
    g.Step();
    // Changed after the first Step, so the calm radius can only match if the hub passes it on
    // again in later frames and not just once at start-up.
    g.Raft()->radius = 4.5f;
    g.Step(10, 0.25f);
    EXPECT_FALSE(g.Hub().Started());
    // Engine time is kept in double and narrowed here, so that both sides carry the same float
    // rounding.
    EXPECT_FLOAT_EQ(game::OceanWaves::Time(), static_cast<float>(engine::Time::TimeSinceStart()));
    EXPECT_FLOAT_EQ(game::OceanWaves::CalmRadius(), 4.5f);
}

TEST(HubSavePoints, PauseOnTheTitleWritesNothing) {
    HubTestScene g;
    g.Step();
    g.Pause(true);
    g.Pause(false);
    EXPECT_FALSE(g.SaveFileExists());
}

TEST(HubSavePoints, PauseDuringGameplayWritesAtOnce) {
    HubTestScene g;
    g.Step();
    g.Hub().BeginGame();
    g.Hub().Bank().Add(game::ResourceType::Gold, 42);
    g.Raft()->production = {1, 2, 3, 0};

    g.Pause(false);
    EXPECT_FALSE(g.SaveFileExists()) << "the end of a pause writes nothing";
    g.Pause(true);
    ASSERT_TRUE(g.SaveFileExists());
    auto saved = g.ReadSaveFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastSaveUnix, g.WallClock());
    EXPECT_DOUBLE_EQ(saved->resources.gold, 42);
    EXPECT_EQ(saved->productionPerSec, game::Cost(1, 2, 3, 0));
    // One write in total: the Pause(false) above did not reach the raft either.
    EXPECT_EQ(g.Raft()->writes, 1);
}

TEST(HubSavePoints, QuitSavesOnlyDuringGameplay) {
    HubTestScene g;
    g.Step();
    // The first quit comes on the title and must leave no file; the same call after BeginGame must
    // write one, so the started state alone makes the difference.
    g.Quit();
    EXPECT_FALSE(g.SaveFileExists());
    g.Hub().BeginGame();
    g.Quit();
    EXPECT_TRUE(g.SaveFileExists());
}

TEST(HubSavePoints, WithoutARaftNothingIsWritten) {
    HubTestScene g(HubSceneOptions{.withRaft = false});
    g.Step();
    g.Hub().BeginGame();
    // An explicit SaveNow is refused just like the pause save, so the raft check covers direct
    // calls too.
    g.Hub().SaveNow();
    g.Pause(true);
    EXPECT_FALSE(g.SaveFileExists());
}

// The first autosave comes 20 s of unscaled time after gameplay begins,
// whatever the game's time scale.
class HubAutosave : public ::testing::TestWithParam<float> {};

TEST_P(HubAutosave, FirstAutosaveAfterTwentyUnscaledSeconds) {
    HubTestScene g;
    g.Step();
    engine::Time::SetTimeScale(GetParam());
    // 30 seconds on the title is longer than the whole interval. If the timer ran here, a save
    // would come on the first gameplay frame instead of after 20 seconds.
    g.StepSeconds(30, 0.25f);  // time on the title does not count
    EXPECT_FALSE(g.SaveFileExists());

    g.Hub().BeginGame();
    // 79 steps of 0.25 s make 19.75 s, and the single step below reaches exactly 20 s. A quarter
    // is exact in binary, so the sum has no rounding error that could shift the save by a frame.
    g.Step(79, 0.25f);  // 19.75 s
    EXPECT_FALSE(g.SaveFileExists());
    g.Step(1, 0.25f);  // 20 s
    ASSERT_TRUE(g.SaveFileExists());
    EXPECT_EQ(g.Raft()->writes, 1);
    // The timer starts again from zero after a save, so another 80 steps of 0.25 s are needed for
    // the second write.
    EXPECT_FLOAT_EQ(g.Hub().AutosaveTimer(), 0);

    g.Step(80, 0.25f);
    EXPECT_EQ(g.Raft()->writes, 2) << "and every 20 s after";
}

// A scale of 0 freezes scaled time completely, so that run can only pass if the timer counts
// unscaled time.
INSTANTIATE_TEST_SUITE_P(TimeScales, HubAutosave, ::testing::Values(1.0f, 0.0f));

TEST(HubReset, QuittingAfterResetWritesNothing) {
    HubTestScene g;
    g.Step();
    g.Hub().BeginGame();
    g.Hub().SaveNow();
    ASSERT_TRUE(g.SaveFileExists());

    EXPECT_TRUE(g.Hub().ResetProgress());
    EXPECT_FALSE(g.SaveFileExists());
    EXPECT_FALSE(g.Hub().HasSave());
    // After the reset the hub has no save, yet gameplay had begun. Each of the three save points
    // must notice this, or the deleted progress would come back on disk.
    g.Hub().SaveNow();
    g.Pause(true);
    g.Quit();
    EXPECT_FALSE(g.SaveFileExists());
}

TEST(HubReset, ReloadStartsANewGameAndReadersOfTheClosingFrameStayValid) {
    HubTestScene g;
    g.Step();
    SaveReader* reader = g.Scene().CreateObject("Reader")->AddComponent<SaveReader>();
    g.Hub().BeginGame();
    // 4 differs from the new game's level of 1, so the reader's value below shows which save it
    // saw.
    g.Hub().Save().raftLevel = 4;
    g.Hub().SaveNow();

    g.Hub().ResetProgress();
    // The reload destroys the reader, so the raw pointer must not be used after the Step; the weak
    // handle can be asked whether the object still exists.
    engine::Weak<SaveReader> handle(reader);
    g.Step();  // the closing frame: readers still run, then the reload
    EXPECT_EQ(SaveReader::lastLevel, 4);
    EXPECT_FALSE(handle.Get()) << "the reload destroyed the old scene";
    EXPECT_EQ(g.Scene().LoadCount(), 2);

    // Fetched again because the hub of the first scene went away with the reload; a reference
    // taken earlier would dangle.
    game::GameManager& fresh = g.Hub();
    EXPECT_TRUE(fresh.HasSave());
    EXPECT_EQ(fresh.Save().raftLevel, 1);
    EXPECT_FALSE(fresh.Started());
    g.Step();
    EXPECT_EQ(g.UI()->calls, std::vector<std::string>{"Title"});
    // The new game is still on its title, so quitting must not create a file for it.
    g.Quit();
    EXPECT_FALSE(g.SaveFileExists());
}

TEST(HubReset, AFailedDeleteIsToldAndNothingIsReloaded) {
    HubTestScene g;
    g.Step();
    g.Hub().BeginGame();
    // A folder in place of the save file cannot be deleted as a file.
    std::filesystem::create_directories(g.SavePath());
    // The file inside matters: the standard remove call deletes an empty folder, but fails on one
    // with contents.
    std::ofstream(std::filesystem::path(g.SavePath()) / "keep") << "x";

    // Capturing has to begin before the reset, since the error is logged during that call.
    engine::LogCapture log;
    EXPECT_FALSE(g.Hub().ResetProgress());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Reset progress failed"));
    ASSERT_EQ(g.UI()->toasts.size(), 1u);
    EXPECT_EQ(g.UI()->toasts[0].message, game::GameManager::kResetFailedToast);
    // The failed reset keeps the save in memory and asks for no reload, so the player goes on with
    // the old progress. The load count of 1 after the next frame confirms it.
    EXPECT_TRUE(g.Hub().HasSave());
    EXPECT_FALSE(g.Scene().ReloadPending());
    g.Step();
    EXPECT_EQ(g.Scene().LoadCount(), 1);
}

}  // namespace

// The hub's save point hands the flushed write to the save writer's thread.
namespace {

// Atomic because the test's threads set it while the writer's thread polls it.
std::atomic<bool> g_holdWrites{false};

// Runs on the writer's thread and blocks there until the flag drops, which makes a slow disk
// repeatable. The real atomic write follows, so the file still arrives.
bool HeldWrite(const std::string& path, const std::string& text, std::string* error) {
    while (g_holdWrites.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return engine::Files::WriteAtomic(path, text, error);
}

// The save file as it is on disk right now (no waiting for the writer).
std::optional<game::SaveData> OnDisk(const std::string& path) {
    // A missing file and one that does not parse both give nullopt, so a value returned here means
    // a complete, readable save.
    std::string text;
    game::SaveData data;
    if (!engine::Files::ReadAll(path, text) || !game::SaveSystem::Parse(text, data)) return std::nullopt;
    return data;
}

// Installs the held write for one test. Declare it after the scene, so that it is destroyed first
// and the writer is idle again before the scene goes.
struct HeldWriter {
    HeldWriter() { engine::BackgroundWriter::I().SetWriteFunction(HeldWrite); }
    ~HeldWriter() {
        // The flag must drop before Finish; otherwise Finish would wait for a write that is itself
        // waiting for the flag. The function is replaced only once no write is using it.
        g_holdWrites = false;
        engine::BackgroundWriter::I().Finish();
        engine::BackgroundWriter::I().SetWriteFunction(nullptr);
    }
};

}  // namespace

TEST(HubSaveWriter, QuitWaitsForTheNewestSave) {
    HubTestScene g;
    HeldWriter held;
    g.Step();
    g.Hub().BeginGame();
    // Set before the first SaveNow, so the write carrying tech 7 is sure to be stuck when the disk
    // is checked.
    g_holdWrites = true;
    g.Hub().Save().tech = 7;
    g.Hub().SaveNow();
    EXPECT_FALSE(OnDisk(g.SavePath())) << "the save point does not wait for the disk";
    g.Hub().Save().tech = 8;
    // The main thread is about to block in Quit, so another thread has to let the writer go. The
    // 30 ms give Quit time to queue tech 8 behind the held write.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        g_holdWrites = false;
    });
    g.Quit();  // saves again and waits for the writer
    release.join();
    // Read without waiting for the writer, so the check fails if Quit returned before the newest
    // write was done.
    auto saved = OnDisk(g.SavePath());
    ASSERT_TRUE(saved) << "the save asked for at quit is on disk when quitting returns";
    EXPECT_DOUBLE_EQ(saved->tech, 8);
}

TEST(HubSaveWriter, BackToBackSavesLeaveTheLastState) {
    HubTestScene g;
    g.Step();
    g.Hub().BeginGame();
    // Five saves with no frame between them, so later ones can arrive while an earlier write is
    // still running. Whether or not the writer skips some, the file must end with tech 5.
    for (int i = 1; i <= 5; ++i) {
        g.Hub().Save().tech = i;
        g.Hub().SaveNow();
    }
    auto saved = g.ReadSaveFile();
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->tech, 5);
    // A leftover temporary file would mean that a write was not completed by its rename.
    EXPECT_FALSE(std::filesystem::exists(g.SavePath() + ".tmp"));
}

TEST(HubSaveWriter, AFailedWriteIsLoggedOnTheNextFrameAndWrittenAtQuit) {
    HubTestScene g;
    g.Step();
    g.Hub().BeginGame();
    // A folder in place of the save file: the rename over it fails.
    std::filesystem::create_directories(g.SavePath());
    engine::LogCapture log;
    g.Hub().Save().tech = 3;
    g.Hub().SaveNow();
    while (engine::BackgroundWriter::I().Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The writer must be idle before this frame, or the failure might not be known yet and would
    // be logged in a later one.
    g.Step();
    int warnings = 0;
    // rfind with position 0 is a prefix test, so only warnings that begin with the failure text
    // count. Exactly one is expected for the one failed write.
    for (const auto& l : log.Lines())
        if (l.level == engine::LogLevel::Warning && l.text.rfind("Save failed: ", 0) == 0) ++warnings;
    EXPECT_EQ(warnings, 1);

    // The folder goes (the player freed the name); quitting writes the state.
    std::filesystem::remove_all(g.SavePath());
    // Quitting needs no new change to the state: tech 3 from the failed save is still in memory
    // and reaches the disk now that the name is free.
    g.Quit();
    auto saved = OnDisk(g.SavePath());
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->tech, 3);
}
