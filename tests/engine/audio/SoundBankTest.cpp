// The sound bank: every role the game needs is in data/sounds.json and
// renders to a sane clip; broken files and recipes are reported and skipped;
// loading in the background gives the same clips and keeps a cache.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
// Not consulted for length limits: ClipLengthsSuitTheirUse treats a role outside kMusic and
// kAmbience as an effect. A new music or ambience role must therefore be added to its own list, or
// it is held to the limits for short effects.
const std::vector<std::string> kEffects = {
    "click", "open", "close", "error", "upgrade", "levelUp", "coin", "hookThrow", "hookReel", "splashSmall", "splashBig",
    "collectPop", "collectWood", "collectScrap", "bottle", "chestOpen", "rescue", "build", "expand", "sharkBite",
    "sharkWarning", "hit", "enemyDie", "cannon", "explosion", "harpoon", "pirateHorn", "thunder", "relicRare", "relicEpic",
    "relicLegend", "relicMythic", "diveIn", "diveOut", "bubble", "zap", "oxygenWarning", "typeBlip", "meow",
    "researchDone", "shipHorn", "shopBell", "wallBuild", "castWhoosh", "lureSplash", "reelLoop", "biteTug", "lineSnap",
    "fishSplash", "catchFanfare", "catchLegend"};

// The folder is a macro that has to be defined when this test is compiled, so the real game
// content is checked wherever the test runs from.
std::string ContentFile() { return std::string(BRINEVALE_TEST_CONTENT_DIR) + "/sounds.json"; }

// Loaded once: rendering the whole bank is the expensive part.
const SoundBank& Bank() {
    // Both statics live until the process ends, so the tests share one load. The reference handed
    // out is const, which keeps one test from loading something else over the bank another one
    // reads.
    static SoundBank bank;
    static bool loaded = false;
    if (!loaded) {
        bank.Load(ContentFile());
        // Set whatever Load returned: a failed load is not tried again, and its errors stay in the
        // bank for TheContentFileLoadsWithoutErrors to show.
        loaded = true;
    }
    return bank;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// A wrap is seamless when the step from the last frame to the first is no
// bigger than the clip's ordinary sample-to-sample steps.
void ExpectSeamless(const engine::AudioClip& c) {
    // Each channel is judged on its own, since a click in one could hide behind a smooth other
    // one. The clip needs at least two frames: with one there is no step to average and the mean
    // below would be zero divided by zero.
    for (int ch = 0; ch < c.Channels(); ++ch) {
        double sum = 0;
        for (int64_t i = 1; i < c.Frames(); ++i) {
            double d = c.Sample(i, ch) - c.Sample(i - 1, ch);
            sum += d * d;
        }
        double rmsStep = std::sqrt(sum / double(c.Frames() - 1));
        double wrap = std::fabs(c.Sample(c.Frames() - 1, ch) - c.Sample(0, ch));
        // The limit is six times the root mean square step, because single steps of a normal
        // signal exceed the average. With an average step of 0.01 a wrap of up to 0.061 passes.
        // The added 1e-3 keeps nearly silent channels from failing on rounding.
        EXPECT_LE(wrap, 6 * rmsStep + 1e-3) << c.Name() << " channel " << ch;
    }
}

TEST(SoundBank, TheContentFileLoadsWithoutErrors) {
    const SoundBank& bank = Bank();
    // Each loading error becomes a failure of its own, so one run shows all the broken recipes
    // together.
    for (const std::string& e : bank.Errors()) ADD_FAILURE() << e;
    // At least, not exactly: the content file may hold more roles than the three lists name.
    EXPECT_GE(bank.Size(), kMusic.size() + kAmbience.size() + kEffects.size());
}

TEST(SoundBank, EveryGameRoleIsPresent) {
    const SoundBank& bank = Bank();
    for (const auto* list : {&kMusic, &kAmbience, &kEffects})
        for (const std::string& role : *list) EXPECT_NE(bank.Get(role), nullptr) << role;
    // An unknown role gives a null clip, which is what makes the null checks above meaningful.
    EXPECT_EQ(bank.Get("noSuchRole"), nullptr);
}

TEST(SoundBank, EveryClipIsAudibleAndUnclipped) {
    // Goes through the roles the bank holds rather than the lists above, so a role added only to
    // the content file is checked too.
    for (const std::string& role : Bank().Roles()) {
        auto c = Bank().Get(role);
        SCOPED_TRACE(role);
        // An assertion, so the test stops here at an empty clip; the level checks below would say
        // nothing useful about it.
        ASSERT_GT(c->Frames(), 0);
        // Full scale is 1.0, so the peak has to stay just under it. The lower bounds on peak and
        // RMS catch clips that render without an error but are too quiet, or are one short spike
        // in silence.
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
            // Looped effects such as reelLoop fall under this limit as well; looping does not make
            // a role ambience.
            EXPECT_LT(c->Length(), 4.0f);
            EXPECT_GE(c->Length(), 0.03f);
        }
    }
}

TEST(SoundBank, LoopsWrapSeamlesslyAtBarBoundaries) {
    std::string text;
    // The content file is parsed a second time here because the test takes the loop flag, tempo
    // and bar count from the recipes themselves, not from the bank under test.
    ASSERT_TRUE(engine::Files::ReadAll(ContentFile(), text));
    engine::Json doc;
    ASSERT_TRUE(engine::ParseJson(text, doc));
    for (const std::string& role : Bank().Roles()) {
        const engine::Json& r = doc["sounds"][role];
        bool music = r.contains("music");
        // Music is checked as a loop even without a "loop" key; any other role has to ask for it.
        if (!music && !r.value("loop", false)) continue;
        SCOPED_TRACE(role);
        auto c = Bank().Get(role);
        ExpectSeamless(*c);
        if (music) {
            // Bars times beats per bar, 4 if not given, times 60 / tempo gives the loop's seconds.
            // For example 8 bars at tempo 120 are 32 beats, so 16 s, or 768000 frames at a rate of
            // 48000.
            double beats = r["music"]["bars"].get<double>() * r["music"].value("beatsPerBar", 4.0);
            double seconds = beats * 60.0 / r["music"]["tempo"].get<double>();
            // Exact equality: a fraction of a frame is cut off, not rounded, and the renderer has
            // to do the same. One frame more or less would make the loop drift against the beat.
            EXPECT_EQ(c->Frames(), int64_t(seconds * c->SampleRate()));
        }
    }
    // The looped effect and every ambience are loops.
    for (const char* role : {"reelLoop", "ambienceOcean", "ambienceRain", "ambienceUnderwater"})
        EXPECT_TRUE(doc["sounds"][role].value("loop", false)) << role;
}

TEST(SoundBank, BrokenRecipeIsReportedAndTheRestLoad) {
    SoundBank bank;
    // The capture must exist before the load, or the error logged during it would be missed.
    engine::LogCapture log;
    int made = bank.LoadText(R"({"sounds": {
        "good": {"length": 0.2, "layers": [{"wave": "sine"}]},
        "bad": {"length": 0.2, "layers": [{"wave": "nope"}]},
        "_comment": "ignored"}})",
                             "test-sounds.json");
    // Only rendered clips count. The broken recipe and the underscore key add nothing, and the
    // underscore key does not raise an error either, as the single entry in Errors() shows.
    EXPECT_EQ(made, 1);
    EXPECT_NE(bank.Get("good"), nullptr);
    EXPECT_EQ(bank.Get("bad"), nullptr);
    EXPECT_FALSE(bank.Has("_comment"));
    // An assertion because the next lines index the first error. The message has to name both the
    // file and the role, so the recipe can be found from the log alone.
    ASSERT_EQ(bank.Errors().size(), 1u);
    EXPECT_NE(bank.Errors()[0].find("test-sounds.json"), std::string::npos);
    EXPECT_NE(bank.Errors()[0].find("\"bad\""), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"bad\""));
}

TEST(SoundBank, UnreadableFilesLeaveTheBankAsItWas) {
    SoundBank bank;
    bank.LoadText(R"({"sounds": {"keep": {"length": 0.2, "layers": [{"wave": "sine"}]}}})", "a.json");
    ASSERT_TRUE(bank.Has("keep"));
    // Placed after the good load, so only the four failing loads below are counted.
    engine::LogCapture log;
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Three stages of failure: text that does not parse, valid JSON with the wrong top level, and
    // a "sounds" entry that is not an object. The last one is searched for the key instead of the
    // file name.
    for (Case c : {Case{"{ not json", "b.json"}, Case{"[]", "b.json"}, Case{R"({"sounds": 3})", "\"sounds\""}}) {
        EXPECT_EQ(bank.LoadText(c.text, "b.json"), 0) << c.text;
        ASSERT_FALSE(bank.Errors().empty());
        EXPECT_NE(bank.Errors()[0].find(c.mentions), std::string::npos) << bank.Errors()[0];
        EXPECT_TRUE(bank.Has("keep"));
    }
    EXPECT_EQ(bank.Load(engine::Files::DataPath("missing-sounds.json")), 0);
    // The first entry must be about this load, so each load has to start a fresh error list
    // instead of adding to the old one.
    EXPECT_NE(bank.Errors()[0].find("missing-sounds.json"), std::string::npos);
    EXPECT_TRUE(bank.Has("keep"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 4u);
}

}  // namespace

namespace {

// --- Loading in the background and the sound cache --------------------------

// A small recipe file: two effects, a loop and a short piece of music.
const char* kSmallRecipes = R"({"instruments": {"pluck": {"wave": "triangle", "env": {"a": 0.005, "d": 0.2, "s": 0, "r": 0.1}}},
  "sounds": {
    "blip": {"length": 0.2, "layers": [{"wave": "sine", "freq": 660}]},
    "thud": {"length": 0.3, "layers": [{"wave": "brown", "env": {"a": 0.001, "d": 0.2, "s": 0, "r": 0.05}}]},
    "hum": {"length": 1.0, "loop": true, "layers": [{"wave": "pink", "gain": 0.5}]},
    "tune": {"music": {"tempo": 120, "bars": 1, "tracks": [{"inst": "pluck", "pattern": "C4 E4 G4 C5"}]}, "tail": 0.5}
  }})";

// A folder of its own, removed afterwards.
struct TempDir {
    // The process id keeps test processes running at the same time apart, and the counter
    // separates several folders within one process.
    std::string path;
    TempDir() {
        path = (std::filesystem::temp_directory_path() /
                ("brinevale-soundcache-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const char* name) const { return path + "/" + name; }
    static inline int counter = 0;
};

bool SameSamples(const engine::AudioClip& a, const engine::AudioClip& b) {
    // The sizes are compared first, and && stops there if they differ. std::equal is given only
    // the start of b, so it would read past the end of a shorter clip.
    return a.Channels() == b.Channels() && a.SampleCount() == b.SampleCount() &&
           std::equal(a.Data(), a.Data() + a.SampleCount(), b.Data());
}

TEST(SoundBankBackground, EveryRoleIsThereAtOnceAndEndsAsTheSynchronousLoadWould) {
    SoundBank now;
    ASSERT_EQ(now.LoadText(kSmallRecipes, "small.json"), 4);
    SoundBank later;
    // The braces hold the cache path, the roles to make first and the roles to make next. The
    // count comes back at once and covers roles still being made, unlike LoadText, which counts
    // finished clips.
    EXPECT_EQ(later.LoadInBackgroundText(kSmallRecipes, "small.json", {"", {"tune"}, {}}), 4);
    for (const char* role : {"blip", "thud", "hum", "tune"}) EXPECT_TRUE(later.Has(role)) << role;
    later.WaitUntilLoaded();
    EXPECT_FALSE(later.Loading());
    EXPECT_TRUE(later.Errors().empty());
    // Samples must match exactly even though "tune" was named first, so a clip may not depend on
    // the thread or the order in which it was made.
    for (const std::string& role : now.Roles()) EXPECT_TRUE(SameSamples(*now.Get(role), *later.Get(role))) << role;
}

TEST(SoundBankBackground, NamedRolesFirstThenShortEffectsThenTheNextRolesThenTheRest) {
    SoundBank bank;
    bank.LoadInBackgroundText(kSmallRecipes, "small.json", {"", {"hum"}, {"tune"}});
    // hum (named first), the short effects cheapest first (blip 0.2 s,
    // thud 0.3 s), tune (named next); nothing is left for the rest.
    EXPECT_EQ(bank.MakingOrder(), (std::vector<std::string>{"hum", "blip", "thud", "tune"}));
    SoundBank plain;
    plain.LoadInBackgroundText(kSmallRecipes, "small.json", {"", {}, {}});
    // Without names: short ones, then the loop (1 s), then the music (its
    // estimate is above every effect's).
    EXPECT_EQ(plain.MakingOrder(), (std::vector<std::string>{"blip", "thud", "hum", "tune"}));
    bank.WaitUntilLoaded();
    plain.WaitUntilLoaded();
}

TEST(SoundBankBackground, TheCacheIsWrittenOnceAndReadBackTheSame) {
    TempDir dir;
    std::string cache = dir.File("sounds.cache");
    SoundBank first;
    first.LoadInBackgroundText(kSmallRecipes, "small.json", {cache, {}, {}});
    // The folder is new, so there is no cache to read and every clip has to be made.
    EXPECT_EQ(first.FromCache(), 0);
    first.WaitUntilLoaded();
    // WaitUntilLoaded has to cover the writing of the cache too, not only the last clip, or this
    // check would race with the writer.
    ASSERT_TRUE(std::filesystem::exists(cache));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);  // no temporary file left beside it

    SoundBank second;
    second.LoadInBackgroundText(kSmallRecipes, "small.json", {cache, {}, {}});
    EXPECT_EQ(second.FromCache(), 4);
    // No wait comes before this: with every clip taken from the cache there is nothing left to
    // make.
    EXPECT_FALSE(second.Loading());
    for (const std::string& role : first.Roles()) {
        SCOPED_TRACE(role);
        ASSERT_TRUE(second.Get(role)->Ready());
        EXPECT_TRUE(SameSamples(*first.Get(role), *second.Get(role)));
    }
}

TEST(SoundBankBackground, ACacheThatDoesNotFitIsIgnoredAndReplaced) {
    TempDir dir;
    std::string cache = dir.File("sounds.cache");
    std::string good;
    {
        // The inner scope destroys this bank before the file is tampered with, so only the saved
        // bytes in good remain.
        SoundBank b;
        b.LoadInBackgroundText(kSmallRecipes, "small.json", {cache, {}, {}});
        b.WaitUntilLoaded();
        ASSERT_TRUE(engine::Files::ReadAll(cache, good));
    }
    std::string otherRecipes = std::string(kSmallRecipes);
    // Changes the pitch of "blip" but neither the length of the text nor the file name, so the
    // cache has to be matched against the recipes' content.
    otherRecipes.replace(otherRecipes.find("660"), 3, "770");
    struct Case {
        const char* what;
        std::string content;  // written as the cache before loading
        std::string recipes;
    };
    std::string flipped = good;
    // XOR with a non-zero value is certain to change the byte, whatever it was, while the file
    // keeps its size.
    flipped[flipped.size() - 9] ^= 0x5a;  // inside the footer's table size
    const Case cases[] = {
        {"other recipes", good, otherRecipes},
        {"truncated", good.substr(0, good.size() / 2), kSmallRecipes},
        {"broken footer", flipped, kSmallRecipes},
        {"empty", "", kSmallRecipes},
        {"not a cache", std::string(5000, 'x'), kSmallRecipes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the good cache that the previous case left behind, so the cases do not depend
        // on each other.
        ASSERT_TRUE(engine::Files::WriteAtomic(cache, c.content));
        SoundBank b;
        EXPECT_EQ(b.LoadInBackgroundText(c.recipes, "small.json", {cache, {}, {}}), 4);
        EXPECT_EQ(b.FromCache(), 0);
        b.WaitUntilLoaded();
        EXPECT_TRUE(b.Errors().empty());
        EXPECT_GT(b.Get("blip")->Frames(), 0);
        SoundBank again;  // the replacement is a good cache
        again.LoadInBackgroundText(c.recipes, "small.json", {cache, {}, {}});
        // Reading all four back shows that b replaced the bad file by the time its wait returned.
        EXPECT_EQ(again.FromCache(), 4);
    }
}

TEST(SoundBankBackground, ABrokenRecipeIsReportedOnTheMainThreadAndPlaysNothing) {
    SoundBank bank;
    engine::LogCapture log;
    bank.LoadInBackgroundText(R"({"sounds": {
        "good": {"length": 0.2, "layers": [{"wave": "sine"}]},
        "bad": {"length": 0.2, "layers": [{"wave": "nope"}]}}})",
                              "test-sounds.json", {"", {}, {}});
    // Here the role exists from the start, because its recipe has not been rendered yet. It ends
    // as a clip with no frames instead of the null that the synchronous load gives.
    ASSERT_TRUE(bank.Has("bad"));
    bank.WaitUntilLoaded();
    EXPECT_EQ(bank.Get("bad")->Frames(), 0);
    EXPECT_GT(bank.Get("good")->Frames(), 0);
    ASSERT_EQ(bank.Errors().size(), 1u);
    EXPECT_NE(bank.Errors()[0].find("\"bad\""), std::string::npos);
    // Errors() is already filled after the wait, but the log line is only required once Poll has
    // run on the calling thread.
    bank.Poll();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "test-sounds.json"));
}

TEST(SoundBankBackground, AnUnwritableCacheFolderStillGivesEveryClip) {
    SoundBank bank;
    // On Linux no folder can be created under /proc, not even by root, so writing the cache is
    // bound to fail.
    bank.LoadInBackgroundText(kSmallRecipes, "small.json", {"/proc/brinevale-no-such-dir/sounds.cache", {}, {}});
    bank.WaitUntilLoaded();
    for (const std::string& role : bank.Roles()) EXPECT_GT(bank.Get(role)->Frames(), 0) << role;
}

TEST(SoundBankBackground, ANewLoadWhileMakingLeavesNoClipWaitingForEver) {
    SoundBank bank;
    bank.LoadInBackgroundText(kSmallRecipes, "small.json", {"", {}, {}});
    // Taken before the second load, as a caller that is about to play the clip would hold it.
    // Whether it has been made by then depends on timing, so only Ready() is checked and not its
    // length.
    auto tune = bank.Get("tune");
    bank.LoadText(R"({"sounds": {"x": {"length": 0.1, "layers": [{"wave": "sine"}]}}})", "x.json");
    EXPECT_TRUE(tune->Ready());  // made, or given up and empty
    EXPECT_TRUE(bank.Get("x")->Ready());
}

}  // namespace
