#pragma once
// BuildingFeedback: the floating texts and resource icons the building
// kinds show above themselves.
//
// Everything goes to the hub's UI manager when one exists and is dropped
// otherwise. `recorder`, when set, receives every text instead (tests and
// tools watch the buildings' feedback through it); resource icons reach it
// as the text the UI would show.

#include <functional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Data/Enums.h"

namespace game {

class BuildingFeedback {
public:
    using Recorder = std::function<void(const std::string& text, const glm::vec3& at, const glm::vec4& color, float size)>;
    static inline Recorder recorder;

    // A text floating up from a world point.
    static void FloatText(const std::string& text, const glm::vec3& at, const glm::vec4& color, float size);
    // "+<icon>amount" in the resource's colour.
    static void FloatResource(ResourceType t, double amount, const glm::vec3& at, float size);
};

}  // namespace game
