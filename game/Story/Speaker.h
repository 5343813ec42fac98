#pragma once
// Speaker: one voice of the story, as the dialogue box shows it.
//
// `portrait` names a sprite of engine::Sprites; empty means no portrait
// (the dialogue box then hides its portrait image).

#include <string>

#include <glm/vec4.hpp>

namespace game {

struct Speaker {
    std::string id;
    std::string displayName;
    std::string portrait;
    glm::vec4 nameColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
