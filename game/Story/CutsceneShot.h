#pragma once
// CutsceneShot: one camera move of a cutscene with its line of text.
//
// The four points are relative to the stage root: the camera moves from
// camFrom to camTo while looking from lookFrom to lookTo, eased over
// `duration` seconds. `speaker` is a speaker id; empty means narration.
// `sfx` names a sound role of the SoundLibrary (empty: none).

#include <string>

#include <glm/vec3.hpp>

#include "Core/CutsceneMood.h"

namespace game {

struct CutsceneShot {
    std::string stage;
    glm::vec3 camFrom{0.0f};
    glm::vec3 camTo{0.0f};
    glm::vec3 lookFrom{0.0f};
    glm::vec3 lookTo{0.0f};
    float fov = 38.0f;
    float duration = 4.0f;
    std::string speaker;
    std::string text;  // rich text
    CutsceneMood mood = CutsceneMood::Day;
    bool fadeIn = false;
    bool fadeOut = false;
    float shake = 0.0f;
    std::string sfx;
};

}  // namespace game
