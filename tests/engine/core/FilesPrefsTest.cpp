// Whole-file storage and the persistent key-value store.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::LogLevel;
using engine::Prefs;

// Each test gets a fresh data folder inside the process's temp folder.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put the process-wide data folder back; the test's own folder
        // is nested inside it.
        previous_ = Files::DataDir();
        dir_ = Files::Join(previous_, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::error_code ec;
        // Leftovers of an earlier run with the same test name would make the "missing file" checks
        // fail.
        fs::remove_all(dir_, ec);
        Files::SetDataDir(dir_);
        // Has to follow SetDataDir: Prefs is a process-wide store, and reloading from the new
        // empty folder drops the keys of the previous test.
        Prefs::Reload();
    }
    void TearDown() override {
        std::error_code ec;
        // Restores owner access first, so that a folder whose permissions were narrowed can still
        // be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        Files::SetDataDir(previous_);
        // Reloads after the switch back, so values from this test do not stay in memory for
        // whatever runs next.
        Prefs::Reload();
        fs::remove_all(dir_, ec);
    }
    // Unlike a plain ReadAll, this records a test failure when the file cannot be read, so an
    // empty result is not mistaken for an empty file.
    std::string Read(const std::string& path) {
        std::string s;
        EXPECT_TRUE(Files::ReadAll(path, s)) << path;
        return s;
    }
    std::string previous_, dir_;
};

using FilesTest = StorageTest;
using PrefsTest = StorageTest;

TEST_F(FilesTest, WriteAtomicCreatesAndReplacesWithoutLeavingATempFile) {
    std::string path = Files::DataPath("save.json");
    EXPECT_EQ(path, dir_ + "/save.json");
    std::string err;
    ASSERT_TRUE(Files::WriteAtomic(path, "first", &err)) << err;
    EXPECT_EQ(Read(path), "first");
    // The length is passed because the text holds a zero byte; built from the bare literal, the
    // string would end after "a". The last byte is not valid UTF-8, so the check also shows that
    // content is stored as raw bytes.
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(Files::WriteAtomic(path, binary, &err)) << err;
    EXPECT_EQ(Read(path), binary);
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
    // Empty text is a valid content: it replaces the four bytes with an empty file instead of
    // being skipped or refused.
    ASSERT_TRUE(Files::WriteAtomic(path, "", &err));
    EXPECT_EQ(Read(path), "");
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileWhole) {
    std::string path = Files::DataPath("save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "old content"));
    // The temp path is a directory, so it cannot be opened for writing.
    fs::create_directories(path + ".tmp");
    std::string err;
    EXPECT_FALSE(Files::WriteAtomic(path, "new content", &err));
    // The message has to name the temp path, as that is the file that could not be opened.
    EXPECT_NE(err.find(".tmp"), std::string::npos) << err;
    EXPECT_EQ(Read(path), "old content");
    fs::remove(path + ".tmp");

    // The target is a non-empty directory, so the final rename fails.
    std::string blocked = Files::DataPath("blocked");
    fs::create_directories(blocked + "/inside");
    EXPECT_FALSE(Files::WriteAtomic(blocked, "x", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(Files::Exists(blocked + ".tmp")) << "the temp file is cleaned up";
    EXPECT_TRUE(fs::is_directory(blocked));
}

TEST_F(FilesTest, ReadDeleteAndRenameReportFailures) {
    std::string missing = Files::DataPath("missing.txt");
    std::string out = "unchanged", err;
    EXPECT_FALSE(Files::ReadAll(missing, out, &err));
    // A failed read leaves the output as it was, so callers may preload it with a default. The
    // same holds for the directory below.
    EXPECT_EQ(out, "unchanged");
    EXPECT_NE(err.find("missing.txt"), std::string::npos);
    EXPECT_FALSE(Files::ReadAll(dir_, out, &err)) << "a directory is not an empty file";
    EXPECT_NE(err.find("directory"), std::string::npos);
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(Files::Delete(missing)) << "deleting nothing succeeds";
    // Renaming a missing file is an error, while deleting one is not: after Delete the wanted
    // state already holds, after Rename it does not.
    EXPECT_FALSE(Files::Rename(missing, Files::DataPath("b"), &err));
    ASSERT_TRUE(Files::WriteAtomic(Files::DataPath("a"), "A"));
    EXPECT_TRUE(Files::Rename(Files::DataPath("a"), Files::DataPath("b")));
    EXPECT_EQ(Read(Files::DataPath("b")), "A");
    EXPECT_TRUE(Files::Delete(Files::DataPath("b")));
    EXPECT_FALSE(Files::Exists(Files::DataPath("b")));
    // Join adds a slash only where one is needed. With an empty folder it adds none, since "/b"
    // would point at the root.
    EXPECT_EQ(Files::Join("a/", "b"), "a/b");
    EXPECT_EQ(Files::Join("", "b"), "b");
}

TEST_F(FilesTest, ReadAllRefusesWhatIsNotARegularFileWithoutBlocking) {
    // A FIFO with no writer would block a plain open; /dev/zero never ends.
    const std::string fifo = Files::DataPath("fifo");
    // No process opens the other end, so a reader that opened it in blocking mode would hang the
    // test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = Files::DataPath("zero");
    fs::create_symlink("/dev/zero", zero);
    // The symlink is judged by what it points to: "zero" leads to a character device and is
    // refused, while the link to "real" further down is accepted.
    for (const std::string& path : {fifo, zero, dir_}) {
        std::string out = "unchanged", err;
        EXPECT_FALSE(Files::ReadAll(path, out, &err)) << path;
        EXPECT_EQ(out, "unchanged");
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
    // A link to a regular file reads as that file.
    ASSERT_TRUE(Files::WriteAtomic(Files::DataPath("real"), "bytes"));
    fs::create_symlink(Files::DataPath("real"), Files::DataPath("link"));
    EXPECT_EQ(Read(Files::DataPath("link")), "bytes");
}

TEST_F(FilesTest, ReadAllRefusesAFileAboveTheCap) {
    const std::string big = Files::DataPath("big");
    {
        // Sparse: the size is there without writing the bytes.
        std::FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        // One byte over the cap, the smallest size that must be refused.
        fs::resize_file(big, Files::kMaxReadBytes + 1);
    }
    std::string out, err;
    EXPECT_FALSE(Files::ReadAll(big, out, &err));
    EXPECT_NE(err.find("larger"), std::string::npos) << err;
    // The same file cut to 3 bytes reads fine, which shows that its size was the reason for the
    // refusal. Extended space reads as zero bytes, hence the three zeros expected.
    fs::resize_file(big, 3);
    EXPECT_TRUE(Files::ReadAll(big, out, &err)) << err;
    EXPECT_EQ(out, std::string(3, '\0'));
}

TEST_F(PrefsTest, TypedValuesWithDefaults) {
    EXPECT_EQ(Prefs::GetInt("gfx_preset", 2), 2);
    // Asking with a default does not store that default.
    EXPECT_FALSE(Prefs::HasKey("gfx_preset"));
    Prefs::SetInt("gfx_preset", 3);
    Prefs::SetFloat("gfx_scale", 0.1f);
    Prefs::SetString("name", "小船");
    EXPECT_TRUE(Prefs::HasKey("gfx_preset"));
    EXPECT_EQ(Prefs::GetInt("gfx_preset"), 3);
    // Compared exactly: the float must come back as the same value, with no drift from the way it
    // is held.
    EXPECT_EQ(Prefs::GetFloat("gfx_scale"), 0.1f);
    EXPECT_EQ(Prefs::GetString("name"), "小船");
    // A key read as another kind answers the default.
    EXPECT_EQ(Prefs::GetString("gfx_preset", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    // The conversion goes one way: a float is not cut down to an int, but an int is widened to a
    // float, as the next line shows.
    EXPECT_EQ(Prefs::GetInt("gfx_scale", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("gfx_preset"), 3.0f) << "an int reads as a float";
    Prefs::SetInt("gfx_preset", 4);
    EXPECT_EQ(Prefs::GetInt("gfx_preset"), 4);
}

TEST_F(PrefsTest, SaveAndReloadPersistAndUnsavedChangesAreDropped) {
    Prefs::SetInt("gfx_msaa", 1);
    // One third has no finite decimal form, so the saved text must carry enough digits to restore
    // the same float.
    Prefs::SetFloat("volume", 1.0f / 3);
    Prefs::SetString("lang", "zh");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(Files::Exists(Prefs::FilePath()));
    EXPECT_FALSE(Files::Exists(Prefs::FilePath() + ".tmp"));
    // This change and the new key are made after Save and live in memory only, so Reload must
    // bring back 1 and forget "unsaved".
    Prefs::SetInt("gfx_msaa", 0);
    Prefs::SetInt("unsaved", 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("gfx_msaa"), 1);
    EXPECT_EQ(Prefs::GetFloat("volume"), 1.0f / 3);
    EXPECT_EQ(Prefs::GetString("lang"), "zh");
    EXPECT_FALSE(Prefs::HasKey("unsaved"));

    // A deletion is a change like the others and lasts past Reload only because it is saved.
    Prefs::DeleteKey("lang");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("lang"));
    EXPECT_TRUE(Prefs::HasKey("gfx_msaa"));
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("gfx_msaa"));
    // An emptied store is written out as an empty object; the file itself stays.
    EXPECT_EQ(Read(Prefs::FilePath()), "{}");
}

TEST_F(PrefsTest, CorruptFileIsSetAsideWithAWarning) {
    // A cut-off object, two valid JSON texts whose root is not an object, and plain garbage. Each
    // must be treated as damaged, since a store needs an object at the root.
    const char* damaged[] = {"{\"gfx_fps\":60,", "[1,2,3]", "\"text\"", "garbage\x01"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Removes the copy set aside by the previous pass, so the check below sees the one made in
        // this pass.
        Files::Delete(Prefs::FilePath() + ".bad");
        ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), text));
        // Created before Reload to catch its warning, and new in each pass so that an earlier
        // warning cannot satisfy the check.
        engine::LogCapture log;
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("gfx_fps"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.bad")) << "warned";
        EXPECT_EQ(Read(Prefs::FilePath() + ".bad"), text) << "the damaged file is kept";
        // The damaged file is moved, not copied, so the next load starts from an absent file and
        // does not warn about the same damage again.
        EXPECT_FALSE(Files::Exists(Prefs::FilePath()));
        // The store works on, and saving does not touch the set-aside copy.
        Prefs::SetInt("gfx_fps", 30);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("gfx_fps"), 30);
        EXPECT_EQ(Read(Prefs::FilePath() + ".bad"), text);
        Prefs::DeleteAll();
    }
}

TEST_F(PrefsTest, ValuesOfOtherKindsInTheFileAnswerDefaults) {
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(),
                                   R"({"big":99999999999,"list":[1],"obj":{},"f":2.5,"i":7,"s":"x","n":null})"));
    Prefs::Reload();
    // 99999999999 is above the int maximum of 2147483647; the default is answered instead of a
    // wrapped or clamped number.
    EXPECT_EQ(Prefs::GetInt("big", -1), -1) << "out of int range";
    EXPECT_EQ(Prefs::GetInt("list", -1), -1);
    EXPECT_EQ(Prefs::GetString("obj", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetInt("i"), 7);
    EXPECT_EQ(Prefs::GetString("s"), "x");
    EXPECT_EQ(Prefs::GetFloat("n", 4.0f), 4.0f);
    // A null entry exists as a key although its typed read above gave the default, so HasKey does
    // not promise a usable value.
    EXPECT_TRUE(Prefs::HasKey("n"));
    // Unrelated entries survive a save.
    Prefs::SetInt("i", 8);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    // Still not an int, yet still present: saving carries over entries that the typed getters
    // cannot read.
    EXPECT_EQ(Prefs::GetInt("list", -1), -1);
    EXPECT_TRUE(Prefs::HasKey("list"));
    EXPECT_EQ(Prefs::GetInt("i"), 8);
}

TEST_F(PrefsTest, FailedSaveWarnsKeepsTheOldFileAndRetriesLater) {
    Prefs::SetInt("gfx_vsync", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("gfx_vsync", 0);
    // A directory at the temp path makes the atomic write fail while the real file stays
    // untouched.
    fs::create_directories(Prefs::FilePath() + ".tmp");
    {
        engine::LogCapture log;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Prefs save failed"));
    }
    EXPECT_EQ(Read(Prefs::FilePath()), "{\"gfx_vsync\":1}");
    fs::remove(Prefs::FilePath() + ".tmp");
    // No Set call comes between the two saves, so a failed save must leave the store marked as
    // changed; otherwise this one could skip the write and the reload would give 1.
    ASSERT_TRUE(Prefs::Save()) << "the change is still pending";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("gfx_vsync"), 0);
}

}  // namespace
