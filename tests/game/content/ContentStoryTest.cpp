// The story library and the raft figures: every chapter the game plays by id
// exists with well-formed shots, every speaker resolves, and the shopkeeper
// is aboard by the time fishing and the shop unlock.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ContentFiles.h"
#include "Story/StageSets.h"

namespace content_test {
namespace {

using engine::Json;

// The mood names a shot may use. A shot without a mood is looked up as an empty string, which is
// not in the set, so it fails as well.
const std::set<std::string> kMoods = {"Day", "Storm", "Dawn", "Night", "Underwater"};

// Accepts exactly the keys x, y and z with numbers. A missing key reads as null, which is not a
// number, and the size test turns away objects with extra keys.
bool IsVec3(const Json& j) {
    return j.is_object() && j.size() == 3 && j.value("x", Json()).is_number() && j.value("y", Json()).is_number() &&
           j.value("z", Json()).is_number();
}

// Levels count from 1, so the number of entries is also the number of the last level; the checks
// below use it as the upper bound.
int LevelCount() { return static_cast<int>(ContentFiles::Read("config/levels.json").size()); }

TEST(ContentStory, SpeakersHaveNamesAndColours) {
    const Json story = ContentFiles::Read("story.json");
    ASSERT_TRUE(story.is_object());
    ASSERT_TRUE(story["speakers"].is_array());
    std::set<std::string> ids;
    for (const auto& s : story["speakers"]) {
        const std::string id = s.value("id", "");
        // insert reports false in its second part when the id is already in the set, which is how
        // a repeat is noticed.
        EXPECT_TRUE(ids.insert(id).second) << "duplicate speaker " << id;
        EXPECT_FALSE(s.value("displayName", "").empty()) << id;
        const Json& c = s["nameColor"];
        ASSERT_TRUE(c.is_object()) << id;
        // Each channel must be present as a number from 0 to 1, not from 0 to 255. The type is
        // asserted first because get would throw on a missing or non-number value.
        for (const char* ch : {"r", "g", "b", "a"}) {
            ASSERT_TRUE(c.value(ch, Json()).is_number()) << id << "." << ch;
            EXPECT_GE(c[ch].get<double>(), 0) << id;
            EXPECT_LE(c[ch].get<double>(), 1) << id;
        }
    }
    EXPECT_TRUE(ids.count("lao_mo"));
}

TEST(ContentStory, ChaptersTheGameNamesExistWithTheirTriggers) {
    const Json story = ContentFiles::Read("story.json");
    std::map<std::string, Json> chapters;
    // Collected before the chapters are walked, so each shot's speaker can be looked up.
    std::set<std::string> speakers;
    for (const auto& s : story["speakers"]) speakers.insert(s.value("id", ""));
    // A stage no set piece has would show the shot on an empty stage.
    const std::set<std::string> stages(game::StageSets::Names().begin(), game::StageSets::Names().end());
    for (const auto& c : story["chapters"]) {
        const std::string id = c.value("id", "");
        // emplace keeps the first chapter when an id repeats; the second is reported here and
        // takes no part in the checks below.
        EXPECT_TRUE(chapters.emplace(id, c).second) << "duplicate chapter " << id;
    }
    const std::vector<std::string> named = {"prologue", "ch1", "ch2", "ch3", "ch4", "ch5", "ch6", "ending", "ch6_abyss"};
    for (const auto& id : named) EXPECT_TRUE(chapters.count(id)) << id;
    ASSERT_TRUE(chapters.count("prologue"));
    EXPECT_EQ(chapters["prologue"]["triggerLevel"], 1);
    // The prologue is the first chapter with trigger level 1; no other chapter may claim level 1.
    EXPECT_EQ(story["chapters"][0]["id"], "prologue");
    for (const auto& [id, c] : chapters) {
        SCOPED_TRACE(id);
        // A chapter without a trigger level reads as 0 and so fails the lower bound of 2 below.
        const int level = c.value("triggerLevel", 0);
        if (id != "prologue") {
            EXPECT_GE(level, 2) << "a level-up never queues a level-1 chapter";
        }
        // A trigger above the last level could never be reached.
        EXPECT_LE(level, LevelCount());
        const Json& cut = c["cutscene"];
        ASSERT_TRUE(cut.is_object());
        // The cutscene carries an id of its own, which has to agree with the chapter around it.
        EXPECT_EQ(cut.value("id", ""), id);
        EXPECT_FALSE(cut.value("title", "").empty());
        ASSERT_TRUE(cut["shots"].is_array());
        EXPECT_GE(cut["shots"].size(), 4u);
        for (size_t i = 0; i < cut["shots"].size(); ++i) {
            const Json& s = cut["shots"][i];
            SCOPED_TRACE("shot " + std::to_string(i));
            EXPECT_TRUE(stages.count(s.value("stage", ""))) << "stage \"" << s.value("stage", "") << "\" has no set piece";
            for (const char* k : {"camFrom", "camTo", "lookFrom", "lookTo"}) EXPECT_TRUE(IsVec3(s[k])) << k;
            // A missing duration reads as 0 and fails like a zero one.
            EXPECT_GT(s.value("duration", 0.0), 0);
            EXPECT_FALSE(s.value("text", "").empty());
            EXPECT_TRUE(kMoods.count(s.value("mood", ""))) << s.value("mood", "");
            const std::string speaker = s.value("speaker", "");
            // A shot may go without a speaker; only a name that is given has to be in the speaker
            // list.
            if (!speaker.empty()) {
                EXPECT_TRUE(speakers.count(speaker)) << speaker;
            }
            EXPECT_TRUE(s["fadeIn"].is_boolean());
            EXPECT_TRUE(s["fadeOut"].is_boolean());
        }
        EXPECT_TRUE(cut["shots"][0].value("fadeIn", false)) << "chapters open from black";
    }
    // The trailer advances the abyss chapter to its sixth shot.
    ASSERT_TRUE(chapters.count("ch6_abyss"));
    EXPECT_GE(chapters["ch6_abyss"]["cutscene"]["shots"].size(), 6u);
    // The ending plays at the last level, when the city is complete.
    ASSERT_TRUE(chapters.count("ending"));
    // Tied to the size of levels.json: adding a level there means moving the ending's trigger too.
    EXPECT_EQ(chapters["ending"].value("triggerLevel", 0), LevelCount());
}

TEST(ContentStory, FiguresIncludeTheShopkeeper) {
    const Json balance = ContentFiles::Read("config/balance.json");
    // Falls back to level 4 when the balance file leaves the key out.
    const int fishingLevel = balance.value("fishingUnlockLevel", 4);
    const Json figures = ContentFiles::Read("figures.json");
    ASSERT_TRUE(figures.is_array());
    int shopkeepers = 0, quadrupeds = 0;
    std::set<std::string> ids;
    for (const auto& f : figures) {
        const std::string id = f.value("id", "");
        SCOPED_TRACE(id);
        // Figure ids must be unique, as speaker and chapter ids are.
        EXPECT_TRUE(ids.insert(id).second);
        EXPECT_FALSE(f.value("displayName", "").empty());
        ASSERT_TRUE(f["lines"].is_array());
        EXPECT_GE(f["lines"].size(), 3u);
        for (const auto& l : f["lines"]) EXPECT_FALSE(l.get<std::string>().empty());
        // A figure without the key counts as aboard from level 1, which passes both bounds.
        const int appear = f.value("appearLevel", 1);
        EXPECT_GE(appear, 1);
        EXPECT_LE(appear, LevelCount());
        if (f.value("shopkeeper", false)) {
            ++shopkeepers;
            EXPECT_EQ(f.value("displayName", ""), "老莫");
            // Appearing on the unlock level itself is still in time; one level later is not.
            EXPECT_LE(appear, fishingLevel) << "the shop opens when fishing unlocks";
        }
        if (f.value("quadruped", false)) ++quadrupeds;
    }
    // Counted over the whole file: no shopkeeper fails just as two do, while animals may be one or
    // more.
    EXPECT_EQ(shopkeepers, 1);
    EXPECT_GE(quadrupeds, 1);
}

}  // namespace
}  // namespace content_test
