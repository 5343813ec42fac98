/*
 * Joins the names of the empty slots with commas into a single warning; checked_ is set before the
 * scan, so later frames return at once.
 */
#include "Scene/WiringCheck.h"

#include <string>

#include "Scene/SceneWiring.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

void WiringCheck::Update() {
    if (checked_) return;
    checked_ = true;
    std::string names;
    for (const std::string& name : SceneWiring::EmptySlots(scene())) names += (names.empty() ? "" : ", ") + name;
    if (!names.empty()) engine::Log::Warning("links left empty in the game scene: " + names);
}

}  // namespace game
