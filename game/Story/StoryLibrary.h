#pragma once
// StoryLibrary: the authored speakers and chapters (content/story.json).
//
// Load reads the file strictly but forgivingly: every problem becomes one
// line "story.json: <key path>: <message>", e.g.
//   story.json: chapters[2].cutscene.shots[4].mood: unknown mood "Dusk"
// and only the broken part is lost: a field keeps its default, a chapter
// or speaker without an id (or one that is not an object) is left out, an
// unreadable or malformed file gives an empty library. Keys that begin
// with '_' are comments. Shot durations must be positive and finite and
// fields of view within (1, 179); other values are reported and replaced
// by the defaults, so a shot can never stall or divide by zero.

#include <string>
#include <vector>

#include "Story/Speaker.h"
#include "Story/StoryChapter.h"

namespace game {

class StoryLibrary {
public:
    static constexpr const char* kFileName = "story.json";

    std::vector<Speaker> speakers;
    std::vector<StoryChapter> chapters;  // library order

    // The first speaker with that id, or nullptr.
    const Speaker* GetSpeaker(const std::string& id) const;
    // The first chapter with that id, or nullptr.
    const StoryChapter* FindChapter(const std::string& id) const;
    // The first chapter of trigger level 1, or nullptr.
    const StoryChapter* Prologue() const;

    // Reads <contentDir>/story.json ("" = engine::Files::ContentDir()).
    // Problems are appended to `problems`, or logged as warnings when it is
    // null.
    static StoryLibrary Load(const std::string& contentDir = "", std::vector<std::string>* problems = nullptr);
    // The same over text already read; `file` names it in the messages.
    static StoryLibrary Parse(const std::string& text, const std::string& file, std::vector<std::string>& problems);
};

}  // namespace game
