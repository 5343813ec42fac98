#pragma once
// CutsceneMood: the look of the cutscene shot being played. The lighting
// tints Dawn and Night, the weather makes Storm stormy; Underwater is
// carried but changes nothing. Day is also the answer when no cutscene
// plays.

#include <cstdint>

namespace game {

enum class CutsceneMood : int32_t { Day = 0, Storm = 1, Dawn = 2, Night = 3, Underwater = 4 };

}  // namespace game
