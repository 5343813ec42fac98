// The story library file: the shipped content reads without a problem, and
// each kind of broken entry is reported with the file and key path while
// the rest of the file still loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Story/StoryLibrary.h"

namespace {

using game::StoryLibrary;

// Looks for a part of a message, so a case can leave out the key path or the parser's detail and
// still match.
bool AnyContains(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& p : v) s += p + "\n";
    return s;
}

TEST(StoryLibrary, ShippedContentLoadsCleanly) {
    std::vector<std::string> problems;
    StoryLibrary lib = StoryLibrary::Load(BRINEVALE_SOURCE_DATA_DIR, &problems);
    EXPECT_TRUE(problems.empty()) << Join(problems);
    ASSERT_FALSE(lib.chapters.empty());
    ASSERT_NE(lib.Prologue(), nullptr);
    EXPECT_EQ(lib.Prologue()->id, "prologue");
    // Every chapter but the prologue is reached by a level-up, in level order.
    int last = 1;
    // The running level starts at 1 and may stay equal but not fall: levels 1, 3, 3 pass, while 1,
    // 3, 2 fail at the third chapter. It also rules out a trigger level below 1.
    for (const game::StoryChapter& c : lib.chapters) {
        ASSERT_TRUE(c.cutscene) << c.id;
        EXPECT_FALSE(c.cutscene->shots.empty()) << c.id;
        EXPECT_GE(c.triggerLevel, last) << c.id;
        last = c.triggerLevel;
        for (const game::CutsceneShot& s : c.cutscene->shots) {
            EXPECT_GT(s.duration, 0.0f) << c.id;
            // An empty speaker is narration and needs no entry. A named one must resolve, or the
            // line would be shown as narration too.
            if (!s.speaker.empty()) {
                EXPECT_NE(lib.GetSpeaker(s.speaker), nullptr) << c.id << " " << s.speaker;
            }
        }
    }
    const game::Speaker* afan = lib.GetSpeaker("afan");
    ASSERT_NE(afan, nullptr);
    EXPECT_EQ(afan->displayName, "阿帆");
    EXPECT_FLOAT_EQ(afan->nameColor.b, 1.0f);
    EXPECT_EQ(lib.GetSpeaker("nobody"), nullptr);
    // Moods are read by name.
    EXPECT_EQ(lib.chapters[0].cutscene->shots[0].mood, game::CutsceneMood::Dawn);
    EXPECT_EQ(lib.chapters[0].cutscene->shots[1].mood, game::CutsceneMood::Storm);
}

// One row of the table of broken inputs. A null json means the input is built by OneChapter from
// the shot at the same index in the shots list; otherwise json is the whole file. The check runs
// on the parsed library after the message has been matched.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* problem;                        // part of the one expected message
    std::function<void(const StoryLibrary&)> check;  // what still loaded
};

const char* kShotOk = R"({"stage": "raft_small", "text": "hi"})";

// Puts a good shot at index 0 and the given one at index 1, which is why the expected paths say
// shots[1]. The good neighbour shows that one broken shot does not take the rest of the chapter
// with it.
std::string OneChapter(const std::string& shot) {
    return std::string(R"({"speakers": [{"id": "a", "displayName": "A"}], "chapters": [{"id": "c1", "triggerLevel": 2,
        "cutscene": {"id": "c1", "shots": [)") + kShotOk + ", " + shot + "]}}]}";
}

TEST(StoryLibrary, BrokenEntriesAreReportedWithFileAndKey) {
    // The rows with a null json come first and pair by position with the shots listed below.
    // Adding or moving one means doing the same in that list.
    const std::vector<BrokenCase> cases = {
        {"unknown mood", nullptr, "story.json: chapters[0].cutscene.shots[1].mood: unknown mood \"Dusk\"",
         [](const StoryLibrary& l) {
             // An unreadable mood falls back to Day, and the text of the same shot is still read.
             EXPECT_EQ(l.chapters[0].cutscene->shots[1].mood, game::CutsceneMood::Day);
             EXPECT_EQ(l.chapters[0].cutscene->shots[1].text, "x");
         }},
        {"zero duration", nullptr, "story.json: chapters[0].cutscene.shots[1].duration: out of range",
         [](const StoryLibrary& l) { EXPECT_FLOAT_EQ(l.chapters[0].cutscene->shots[1].duration, 4.0f); }},
        {"vector not an object", nullptr, "story.json: chapters[0].cutscene.shots[1].camFrom: expected {x, y, z}",
         [](const StoryLibrary& l) { EXPECT_EQ(l.chapters[0].cutscene->shots[1].camFrom, glm::vec3(0.0f)); }},
        {"unknown speaker", nullptr, "unknown speaker \"ghost\" (shown as narration)",
         [](const StoryLibrary& l) { EXPECT_EQ(l.chapters[0].cutscene->shots[1].speaker, "ghost"); }},
        {"misspelt key", nullptr, "story.json: chapters[0].cutscene.shots[1].fadein: unknown key",
         [](const StoryLibrary& l) { EXPECT_FALSE(l.chapters[0].cutscene->shots[1].fadeIn); }},
        {"chapter without id",
         R"({"chapters": [{"triggerLevel": 3}, {"id": "ok", "triggerLevel": 4}]})",
         "story.json: chapters[0].id: missing; chapter left out",
         [](const StoryLibrary& l) {
             // The chapter left out takes no place in the list, so "ok" moves from index 1 in the
             // file to index 0 here.
             ASSERT_EQ(l.chapters.size(), 1u);
             EXPECT_EQ(l.chapters[0].id, "ok");
             EXPECT_FALSE(l.chapters[0].cutscene) << "no cutscene given";
         }},
        {"colour out of range",
         R"({"speakers": [{"id": "a", "nameColor": {"r": 2, "g": 0.5, "b": 0.5}}]})",
         "story.json: speakers[0].nameColor.r: out of range (0 to 1)",
         [](const StoryLibrary& l) {
             ASSERT_EQ(l.speakers.size(), 1u);
             // Only the red channel is rejected. Green is still read from the same object, and
             // alpha, which the input omits, is fully opaque.
             EXPECT_FLOAT_EQ(l.speakers[0].nameColor.g, 0.5f);
             EXPECT_FLOAT_EQ(l.speakers[0].nameColor.a, 1.0f);
         }},
        {"level not a whole number", R"({"chapters": [{"id": "c", "triggerLevel": "three"}]})",
         "story.json: chapters[0].triggerLevel: expected a whole number",
         [](const StoryLibrary& l) { EXPECT_EQ(l.chapters[0].triggerLevel, 1); }},
        {"duplicate chapter", R"({"chapters": [{"id": "c"}, {"id": "c"}]})",
         "story.json: chapters[1].id: duplicate id \"c\"", [](const StoryLibrary& l) {
             // Both chapters stay in the list, so the lookup is compared by address to prove that
             // it returns the first and not its twin.
             ASSERT_EQ(l.chapters.size(), 2u);
             EXPECT_EQ(l.FindChapter("c"), &l.chapters[0]) << "the first one wins";
         }},
        {"bad JSON", R"({"chapters": [)", "story.json: bad JSON",
         [](const StoryLibrary& l) { EXPECT_TRUE(l.chapters.empty()); }},
        {"not an object", "[1, 2]", "story.json: expected an object",
         [](const StoryLibrary& l) { EXPECT_TRUE(l.chapters.empty()); }},
    };
    // One shot for each null-json row above, in the same order: mood, duration, camFrom, speaker,
    // misspelt key.
    const std::vector<std::string> shots = {
        R"({"text": "x", "mood": "Dusk"})",          R"({"duration": 0})",
        R"({"camFrom": [1, 2, 3]})",                 R"({"speaker": "ghost"})",
        R"({"fadein": true})",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const BrokenCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The shots list is indexed only for rows without their own json. It has five entries, so
        // such a row at index 5 or later would read past its end.
        const std::string json = c.json ? c.json : OneChapter(shots[i]);
        std::vector<std::string> problems;
        StoryLibrary lib = StoryLibrary::Parse(json, "story.json", problems);
        // Exactly one message is allowed, so a bad value must not set off follow-up complaints
        // elsewhere. Asserting here also stops the row before its check looks into a library that
        // was parsed differently than expected.
        ASSERT_EQ(problems.size(), 1u) << Join(problems);
        EXPECT_TRUE(AnyContains(problems, c.problem)) << Join(problems);
        if (c.json == nullptr) {
            // These two asserts guard the checks of the built cases, which index chapters[0] and
            // shots[1] without looking at the sizes.
            ASSERT_EQ(lib.chapters.size(), 1u);
            ASSERT_EQ(lib.chapters[0].cutscene->shots.size(), 2u) << "the broken shot still plays";
        }
        c.check(lib);
    }
}

TEST(StoryLibrary, MissingFileIsReportedAndGivesAnEmptyLibrary) {
    std::vector<std::string> problems;
    // A missing file is an ordinary result: one message and a library that can still be asked for
    // its prologue, which is then null.
    StoryLibrary lib = StoryLibrary::Load("/nonexistent-content-dir", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("story.json: cannot read"), std::string::npos) << problems[0];
    EXPECT_TRUE(lib.chapters.empty());
    EXPECT_EQ(lib.Prologue(), nullptr);
}

TEST(StoryLibrary, PrologueIsTheFirstChapterOfLevelOne) {
    std::vector<std::string> problems;
    // "a" is first in the file but has level 2, so it is passed over. "b" gives no level and
    // counts as 1, and being earlier it wins over "c", which states level 1 outright.
    StoryLibrary lib = StoryLibrary::Parse(
        R"({"chapters": [{"id": "a", "triggerLevel": 2}, {"id": "b"}, {"id": "c", "triggerLevel": 1}]})", "story.json",
        problems);
    ASSERT_TRUE(problems.empty()) << Join(problems);
    ASSERT_NE(lib.Prologue(), nullptr);
    EXPECT_EQ(lib.Prologue()->id, "b") << "trigger level defaults to 1";
}

}  // namespace
