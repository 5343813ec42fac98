#pragma once
// StoryCast: how the story's people look — one palette per speaker id, used
// by the cutscene sets, the figures aboard the raft and the painted
// portraits of the dialogue box, so a character looks the same everywhere.

#include <string>

#include "Characters/FigureBuilder.h"

namespace game {

class StoryCast {
public:
    // The palette of a story person; unknown ids wear grey-green.
    static FigureBuilder::Palette Look(const std::string& id);
    // True for the ids the cast knows (people, the cat, the radio).
    static bool Known(const std::string& id);
};

}  // namespace game
