// The sound bank: every role the game needs is in data/sounds.json and
// renders to a sane clip; broken files and recipes are reported and skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

using engine::SoundBank;

// Every clip role the game's audio plays.
const std::vector<std::string> kMusic = {"musicMain", "musicBattle", "musicDeep", "musicStory", "musicFishing", "musicVoyage"};
const std::vector<std::string> kAmbience = {"ambienceOcean", "ambienceRain", "ambienceUnderwater"};
const std::vector<std::string> kEffects = {
    "click", "open", "close", "error", "upgrade", "levelUp", "coin", "hookThrow", "hookReel", "splashSmall", "splashBig",
    "collectPop", "collectWood", "collectScrap", "bottle", "chestOpen", "rescue", "build", "expand", "sharkBite",
    "sharkWarning", "hit", "enemyDie", "cannon", "explosion", "harpoon", "pirateHorn", "thunder", "relicRare", "relicEpic",
    "relicLegend", "relicMythic", "diveIn", "diveOut", "bubble", "zap", "oxygenWarning", "typeBlip", "meow",
    "researchDone", "shipHorn", "shopBell", "wallBuild", "castWhoosh", "lureSplash", "reelLoop", "biteTug", "lineSnap",
    "fishSplash", "catchFanfare", "catchLegend"};

std::string ContentFile() { return std::string(BRINEVALE_TEST_CONTENT_DIR) + "/sounds.json"; }

// Loaded once: rendering the whole bank is the expensive part.
const SoundBank& Bank() {
    static SoundBank bank;
    static bool loaded = false;
    if (!loaded) {
        bank.Load(ContentFile());
        loaded = true;
    }
    return bank;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// A wrap is seamless when the step from the last frame to the first is no
// bigger than the clip's ordinary sample-to-sample steps.
void ExpectSeamless(const engine::AudioClip& c) {
    for (int ch = 0; ch < c.Channels(); ++ch) {
        double sum = 0;
        for (int64_t i = 1; i < c.Frames(); ++i) {
            double d = c.Sample(i, ch) - c.Sample(i - 1, ch);
            sum += d * d;
        }
        double rmsStep = std::sqrt(sum / double(c.Frames() - 1));
        double wrap = std::fabs(c.Sample(c.Frames() - 1, ch) - c.Sample(0, ch));
        EXPECT_LE(wrap, 6 * rmsStep + 1e-3) << c.Name() << " channel " << ch;
    }
}

TEST(SoundBank, TheContentFileLoadsWithoutErrors) {
    const SoundBank& bank = Bank();
    for (const std::string& e : bank.Errors()) ADD_FAILURE() << e;
    EXPECT_GE(bank.Size(), kMusic.size() + kAmbience.size() + kEffects.size());
}

TEST(SoundBank, EveryGameRoleIsPresent) {
    const SoundBank& bank = Bank();
    for (const auto* list : {&kMusic, &kAmbience, &kEffects})
        for (const std::string& role : *list) EXPECT_NE(bank.Get(role), nullptr) << role;
    EXPECT_EQ(bank.Get("noSuchRole"), nullptr);
}

TEST(SoundBank, EveryClipIsAudibleAndUnclipped) {
    for (const std::string& role : Bank().Roles()) {
        auto c = Bank().Get(role);
        SCOPED_TRACE(role);
        ASSERT_GT(c->Frames(), 0);
        EXPECT_LE(c->Peak(), 0.99f);
        EXPECT_GE(c->Peak(), 0.3f);
        EXPECT_GE(c->Rms(), 0.02f);
    }
}

TEST(SoundBank, ClipLengthsSuitTheirUse) {
    for (const std::string& role : Bank().Roles()) {
        auto c = Bank().Get(role);
        SCOPED_TRACE(role);
        if (Contains(kMusic, role)) {
            EXPECT_GE(c->Length(), 8.0f);
            EXPECT_LE(c->Length(), 120.0f);
            EXPECT_EQ(c->Channels(), 2);
        } else if (Contains(kAmbience, role)) {
            EXPECT_GE(c->Length(), 4.0f);
            EXPECT_LE(c->Length(), 120.0f);
        } else {
            EXPECT_LT(c->Length(), 4.0f);
            EXPECT_GE(c->Length(), 0.03f);
        }
    }
}

TEST(SoundBank, LoopsWrapSeamlesslyAtBarBoundaries) {
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(ContentFile(), text));
    engine::Json doc;
    ASSERT_TRUE(engine::ParseJson(text, doc));
    for (const std::string& role : Bank().Roles()) {
        const engine::Json& r = doc["sounds"][role];
        bool music = r.contains("music");
        if (!music && !r.value("loop", false)) continue;
        SCOPED_TRACE(role);
        auto c = Bank().Get(role);
        ExpectSeamless(*c);
        if (music) {
            double beats = r["music"]["bars"].get<double>() * r["music"].value("beatsPerBar", 4.0);
            double seconds = beats * 60.0 / r["music"]["tempo"].get<double>();
            EXPECT_EQ(c->Frames(), int64_t(seconds * c->SampleRate()));
        }
    }
    // The looped effect and every ambience are loops.
    for (const char* role : {"reelLoop", "ambienceOcean", "ambienceRain", "ambienceUnderwater"})
        EXPECT_TRUE(doc["sounds"][role].value("loop", false)) << role;
}

TEST(SoundBank, BrokenRecipeIsReportedAndTheRestLoad) {
    SoundBank bank;
    engine::LogCapture log;
    int made = bank.LoadText(R"({"sounds": {
        "good": {"length": 0.2, "layers": [{"wave": "sine"}]},
        "bad": {"length": 0.2, "layers": [{"wave": "nope"}]},
        "_comment": "ignored"}})",
                             "test-sounds.json");
    EXPECT_EQ(made, 1);
    EXPECT_NE(bank.Get("good"), nullptr);
    EXPECT_EQ(bank.Get("bad"), nullptr);
    EXPECT_FALSE(bank.Has("_comment"));
    ASSERT_EQ(bank.Errors().size(), 1u);
    EXPECT_NE(bank.Errors()[0].find("test-sounds.json"), std::string::npos);
    EXPECT_NE(bank.Errors()[0].find("\"bad\""), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"bad\""));
}

TEST(SoundBank, UnreadableFilesLeaveTheBankAsItWas) {
    SoundBank bank;
    bank.LoadText(R"({"sounds": {"keep": {"length": 0.2, "layers": [{"wave": "sine"}]}}})", "a.json");
    ASSERT_TRUE(bank.Has("keep"));
    engine::LogCapture log;
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (Case c : {Case{"{ not json", "b.json"}, Case{"[]", "b.json"}, Case{R"({"sounds": 3})", "\"sounds\""}}) {
        EXPECT_EQ(bank.LoadText(c.text, "b.json"), 0) << c.text;
        ASSERT_FALSE(bank.Errors().empty());
        EXPECT_NE(bank.Errors()[0].find(c.mentions), std::string::npos) << bank.Errors()[0];
        EXPECT_TRUE(bank.Has("keep"));
    }
    EXPECT_EQ(bank.Load(engine::Files::DataPath("missing-sounds.json")), 0);
    EXPECT_NE(bank.Errors()[0].find("missing-sounds.json"), std::string::npos);
    EXPECT_TRUE(bank.Has("keep"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 4u);
}

}  // namespace
