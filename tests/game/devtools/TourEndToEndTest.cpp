// The tours and the trailer's stills as end-to-end tests of the real
// program: `brinevale -autotest [-quick]` and `brinevale -stills` under the
// offscreen GL driver, in fixed frame steps (so they take the same frames
// on any machine and draw only the frames they capture). Each run must
// exit 0 without an error line in its log, write every screenshot its tour
// names as a real (not blank) picture, and leave the save of the game it
// built: raft level, bought tiles, upper storeys and their buildings,
// survivors, a stored fish, a finished dive, an expedition back, a
// cutscene seen, achievements claimed.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/SaveData.h"
#include "Core/SaveSystem.h"
#include "TourExpectations.h"
#include "engine/core/Files.h"
#include "engine/platform/OffscreenGL.h"

namespace {

namespace fs = std::filesystem;

struct PlayerRun {
    int status = -1;
    std::string dir;      // the run's data folder
    std::string shotDir;  // screenshots or stills
    std::vector<std::string> log;
};

bool HaveGL(std::string& why) { return engine::OffscreenGL::Create(64, 64, &why) != nullptr; }

// Runs the player in a fresh data folder under the build tree (kept for a
// look at the pictures afterwards).
PlayerRun Play(const std::string& name, const std::string& switches, const std::string& folderSwitch) {
    PlayerRun r;
    r.dir = std::string(BRINEVALE_E2E_DIR) + "/" + name;
    std::error_code ec;
    fs::remove_all(r.dir, ec);
    fs::create_directories(r.dir);
    r.shotDir = r.dir + "/pictures";
    std::string logFile = r.dir + "/run.log";
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRINEVALE_DATA_DIR=\"" + r.dir + "\" \"" +
                      BRINEVALE_EXE + "\" " + switches + " " + folderSwitch + " \"" + r.shotDir +
                      "\" --step-fps 30 --width 640 --height 360 > \"" + logFile + "\" 2>&1";
    int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);) r.log.push_back(line);
    return r;
}

std::string Tail(const PlayerRun& r) {
    std::ostringstream out;
    size_t from = r.log.size() > 30 ? r.log.size() - 30 : 0;
    for (size_t i = from; i < r.log.size(); ++i) out << r.log[i] << "\n";
    return out.str();
}

void ExpectCleanLog(const PlayerRun& r, const std::string& success) {
    EXPECT_EQ(r.status, 0) << Tail(r);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), success), r.log.end()) << "no '" << success << "'";
    for (const std::string& line : r.log) EXPECT_NE(line.rfind("[error]", 0), 0u) << line;
}

// A picture with real content: decodable, the expected size, and not one
// flat colour.
void ExpectPicture(const std::string& path, int width, int height) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "not a picture: " << path;
    EXPECT_EQ(w, width) << path;
    EXPECT_EQ(h, height) << path;
    long long sum = 0, sumSq = 0;
    const long long count = static_cast<long long>(w) * h * 3;
    for (long long i = 0; i < count; ++i) {
        sum += px[i];
        sumSq += static_cast<long long>(px[i]) * px[i];
    }
    stbi_image_free(px);
    double mean = static_cast<double>(sum) / static_cast<double>(count);
    double variance = static_cast<double>(sumSq) / static_cast<double>(count) - mean * mean;
    EXPECT_GT(variance, 25.0) << "blank picture: " << path;
}

// "NN_name.png" in the shot folder, or "" when missing.
std::string ShotFile(const std::string& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string f = e.path().filename().string();
        size_t us = f.find('_');
        if (us != std::string::npos && f.substr(us + 1) == name + ".png") return e.path().string();
    }
    return {};
}

void ExpectShots(const PlayerRun& r, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string file = ShotFile(r.shotDir, name);
        if (file.empty()) {
            ADD_FAILURE() << "no screenshot " << name;
            continue;
        }
        ExpectPicture(file, 640, 360);
    }
}

game::SaveData ReadSave(const PlayerRun& r, const std::string& file) {
    game::SaveData s;
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAll(r.dir + "/" + file, text)) << "no save " << file;
    std::string error;
    EXPECT_TRUE(game::SaveSystem::Parse(text, s, &error)) << error;
    return s;
}

int LastRaftLevel() {
    std::ifstream in(std::string(BRINEVALE_CONTENT) + "/config/levels.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One "storms" entry per level.
    int n = 0;
    for (size_t at = text.find("\"storms\""); at != std::string::npos; at = text.find("\"storms\"", at + 1)) ++n;
    return n;
}

// The late game both tours end in.
void ExpectExpansionOutcome(const game::SaveData& s) {
    EXPECT_EQ(s.raftLevel, LastRaftLevel()) << "raft level";
    EXPECT_GT(s.boughtTiles, 100) << "tiles bought";
    auto platesOn = [&s](int layer) {
        return std::count_if(s.floors.begin(), s.floors.end(), [layer](const auto& f) { return f.z == layer; });
    };
    EXPECT_GT(platesOn(1), 0) << "plates on storey 2";
    EXPECT_GT(platesOn(2), 0) << "plates on storey 3";
    auto standsOn = [&s](const std::string& id, int layer) {
        return std::any_of(s.buildings.begin(), s.buildings.end(),
                           [&](const game::BuildingSave& b) { return b.id == id && b.layer == layer; });
    };
    EXPECT_TRUE(standsOn("apartment", 1));
    EXPECT_TRUE(standsOn("kitchen", 2));
    EXPECT_TRUE(standsOn("tower", 0));
    EXPECT_TRUE(standsOn("harbor", 0));
    EXPECT_GE(s.buildings.size(), 20u) << "buildings placed";
    EXPECT_GE(s.people.size(), 6u) << "survivors rescued";
    EXPECT_FALSE(s.fish.empty()) << "a fish caught and stored";
    EXPECT_GT(s.expeditionsDone, 0) << "an expedition back";
    EXPECT_TRUE(s.expeditions.empty());
    EXPECT_FALSE(s.achClaimed.empty()) << "achievements claimed";
    EXPECT_TRUE(std::find(s.storySeen.begin(), s.storySeen.end(), "ch1") != s.storySeen.end()) << "a cutscene played";
}

class TourEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!HaveGL(why)) GTEST_SKIP() << "no GL 3.3 context here: " << why;
    }
};

TEST_F(TourEndToEnd, QuickTour) {
    PlayerRun r = Play("quick", "-autotest -quick", "-shotdir");
    ExpectCleanLog(r, "[info] [AutoPlayer] finished OK");
    ExpectShots(r, test::QuickTourShots());
    ExpectExpansionOutcome(ReadSave(r, "autotest_save.json"));
}

TEST_F(TourEndToEnd, FullTour) {
    PlayerRun r = Play("full", "-autotest", "-shotdir");
    ExpectCleanLog(r, "[info] [AutoPlayer] finished OK");
    ExpectShots(r, test::FullTourShots());
    game::SaveData s = ReadSave(r, "autotest_save.json");
    ExpectExpansionOutcome(s);
    EXPECT_GT(s.dives, 0) << "a dive finished";
    EXPECT_FALSE(s.relics.empty()) << "relics found";
    EXPECT_TRUE(std::find(s.storySeen.begin(), s.storySeen.end(), "prologue") != s.storySeen.end());
}

TEST_F(TourEndToEnd, TrailerStills) {
    PlayerRun r = Play("stills", "-stills", "-framedir");
    ExpectCleanLog(r, "[info] [Trailer] done: 0 frames -> " + r.shotDir);
    for (const auto& clip : {"s1_flood", "s2_hook", "s3_build", "s4_battle", "s5_dive", "s6_fish", "s7_city",
                             "s8_abyss", "s9_title"})
        ExpectPicture(r.shotDir + "/still_" + clip + ".png", 1280, 720);
    game::SaveData s = ReadSave(r, "trailer_save.json");
    EXPECT_GT(s.dives, 0) << "the dive clip dived";
    EXPECT_TRUE(std::any_of(s.floors.begin(), s.floors.end(), [](const auto& f) { return f.z == 2; }))
        << "the city clip has upper storeys";
}

}  // namespace
