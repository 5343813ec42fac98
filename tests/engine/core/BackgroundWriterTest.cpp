// The background file writer: newest text wins, failures are kept and
// reported, Finish leaves everything on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::BackgroundWriter;
using engine::Files;

// The result of ReadAll is dropped here, so a missing file comes back as an empty string and shows
// up in the comparison with the expected text. Tests that care about absence ask fs::exists
// instead.
std::string Read(const std::string& path) {
    std::string t;
    Files::ReadAll(path, t);
    return t;
}

// Write functions the tests swap in (plain functions: the writer takes a
// pointer).
std::atomic<bool> g_hold{false};
// Countdown for FlakyWrite: with 2 here, two calls fail and the third one reaches the disk.
std::atomic<int> g_failuresLeft{0};
// Raised on entry to a write function, before the hold loop, so a nonzero value proves that a
// write has started, not that it has ended.
std::atomic<int> g_calls{0};

// Parks the writer's thread until g_hold is cleared, then does the real atomic write. A test has
// to clear g_hold, directly or from another thread, before it waits on the writer, or that wait
// would not end.
bool HeldWrite(const std::string& path, const std::string& text, std::string* error) {
    ++g_calls;
    while (g_hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Files::WriteAtomic(path, text, error);
}

bool FlakyWrite(const std::string& path, const std::string& text, std::string* error) {
    ++g_calls;
    if (g_failuresLeft.load() > 0) {
        --g_failuresLeft;
        if (error) *error = "disk full";
        return false;
    }
    return Files::WriteAtomic(path, text, error);
}

// The swapped-in write functions cannot carry state of their own, so they share the globals above,
// and SetUp resets these before each test.
class BackgroundWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps parallel runs and neighbouring tests out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("bv-writer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        g_hold = false;
        g_failuresLeft = 0;
        g_calls = 0;
    }
    void TearDown() override {
        g_hold = false;
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(BackgroundWriterTest, WritesOffTheCallingThreadAndFinishWaits) {
    BackgroundWriter w;
    w.SetWriteFunction(HeldWrite);
    // Set before Write, otherwise the background write could be over before the checks for Busy
    // and the missing file run.
    g_hold = true;
    w.Write(Path("save.json"), "one");
    while (g_calls.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(w.Busy());
    EXPECT_FALSE(fs::exists(Path("save.json"))) << "Write returned before the disk was touched";
    g_hold = false;
    EXPECT_TRUE(w.Finish());
    EXPECT_FALSE(w.Busy());
    EXPECT_EQ(Read(Path("save.json")), "one");
    EXPECT_FALSE(fs::exists(Path("save.json.tmp")));
}

TEST_F(BackgroundWriterTest, BackToBackWritesEndWithTheNewestTextAndSkipTheMiddle) {
    BackgroundWriter w;
    w.SetWriteFunction(HeldWrite);
    g_hold = true;
    // The loop after this call waits until "first" is in progress; without it, "second" could
    // replace "first" in the queue and the count would be 2.
    w.Write(Path("save.json"), "first");
    while (g_calls.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // While "first" is being written, three more saves come in.
    w.Write(Path("save.json"), "second");
    w.Write(Path("save.json"), "third");
    w.Write(Path("save.json"), "fourth");
    w.Write(Path("other.json"), "x");
    g_hold = false;
    ASSERT_TRUE(w.Finish());
    EXPECT_EQ(Read(Path("save.json")), "fourth");
    EXPECT_EQ(Read(Path("other.json")), "x");
    EXPECT_EQ(w.Written(), 3) << "first, fourth, and the other file";
}

TEST_F(BackgroundWriterTest, AFailedWriteIsReportedOnceAndTriedAgainByFinish) {
    BackgroundWriter w;
    w.SetWriteFunction(FlakyWrite);
    // The background attempt uses up this one failure, so the retry inside Finish succeeds.
    g_failuresLeft = 1;
    w.Write(Path("save.json"), "state");
    while (w.Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken after Busy turns false and before Finish, so what is seen here comes from the
    // background attempt alone.
    std::vector<BackgroundWriter::Failure> failures = w.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, Path("save.json"));
    EXPECT_EQ(failures[0].error, "disk full");
    EXPECT_TRUE(w.TakeFailures().empty()) << "each failure is handed out once";
    EXPECT_FALSE(fs::exists(Path("save.json")));

    EXPECT_TRUE(w.Finish()) << "the kept text is written on the retry";
    EXPECT_EQ(Read(Path("save.json")), "state");
}

TEST_F(BackgroundWriterTest, FinishFailsWhenTheRetryFailsTooAndANewerTextReplacesTheFailedOne) {
    BackgroundWriter w;
    w.SetWriteFunction(FlakyWrite);
    // One failure for the first attempt and one for the retry in Finish, which gives the two
    // entries TakeFailures returns below.
    g_failuresLeft = 2;
    w.Write(Path("save.json"), "old");
    std::string error;
    EXPECT_FALSE(w.Finish(&error));
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(w.TakeFailures().size(), 2u);
    EXPECT_FALSE(fs::exists(Path("save.json")));

    // The disk has room again; a newer save supersedes the failed one.
    w.Write(Path("save.json"), "new");
    EXPECT_TRUE(w.Finish());
    EXPECT_EQ(Read(Path("save.json")), "new");
    EXPECT_TRUE(w.Finish()) << "nothing failed is left";
}

TEST_F(BackgroundWriterTest, TheDestructorFinishesWhatIsLeft) {
    g_hold = true;
    // Releases the write about 20 ms later, normally while the writer's destructor is already
    // waiting. Nothing calls Finish in this test.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_hold = false;
    });
    {
        // The inner scope runs the destructor before the file is read.
        BackgroundWriter w;
        w.SetWriteFunction(HeldWrite);
        w.Write(Path("save.json"), "at quit");
    }
    release.join();
    EXPECT_EQ(Read(Path("save.json")), "at quit");
}

}  // namespace
