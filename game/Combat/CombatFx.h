#pragma once
// CombatFx: the feedback of fights (sounds, effects, camera shake, hit-stop,
// float texts), sent to the managers of the live hub.
//
// Every call is skipped when the hub or the manager behind it is absent
// (tests, headless runs). Sounds are named by their role in the sound
// library ("hit", "cannon"...), effects by the effect manager's template
// names ("explosion", "hit", "muzzle", "splashSmall", "splashBig").

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game {

class CombatFx {
public:
    static void Sound(const std::string& role, float volume, float pitchVariation);
    static void Effect(const std::string& name, const glm::vec3& at, float scale);
    static void Shake(float strength, float duration);
    static void HitStop(float seconds);
    static void FloatText(const glm::vec3& at, const std::string& text, const glm::vec4& color, float scale);
};

}  // namespace game
