#pragma once
// CutsceneDefinition: a film of shots. `music` names a sound role of the
// SoundLibrary played for the whole cutscene (empty: the music goes on).

#include <string>
#include <vector>

#include "Story/CutsceneShot.h"

namespace game {

struct CutsceneDefinition {
    std::string id;
    std::string title;
    std::string music;
    std::vector<CutsceneShot> shots;
};

}  // namespace game
