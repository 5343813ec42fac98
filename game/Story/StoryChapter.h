#pragma once
// StoryChapter: a cutscene that plays once, when the raft reaches
// triggerLevel. The first chapter of trigger level 1 is the prologue, which
// plays before the tutorial of a new game instead of on a level-up.
// `cutscene` is empty when the authored chapter has none; such a chapter
// completes at once.

#include <optional>
#include <string>

#include "Story/CutsceneDefinition.h"

namespace game {

struct StoryChapter {
    std::string id;
    int triggerLevel = 1;
    std::optional<CutsceneDefinition> cutscene;
};

}  // namespace game
