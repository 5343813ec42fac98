#pragma once
// SceneWiring: fills every link of the game scene from its real managers.
//
// The links objects (SeaLinks, RaftLinks, UILinks, BuildLinks, CombatLinks,
// BuildingInfoLinks) and the hooks components expose (the camera's, the
// lighting's, the weather's, the relics', the story's, the achievements'
// toast holds) are how the game's parts reach each other. Wire runs as the
// last step of GameScene::Build, once every manager exists: it empties the
// links objects and fills each slot here, in one place. Every slot holds
// its manager through engine::Weak (the links outlive a reload until the
// next build fills them again) and answers its documented fallback once
// the manager is gone.
//
// A few managers fill their own slots when they set up, because tests that
// build them alone rely on it; Wire leaves those to them and Slots lists
// them all the same:
//   - DiveController and FishingController (Start): their gates in
//     SeaLinks, BuildLinks and UILinks, and the mode bar's fishing hooks;
//   - SurvivorManager (Awake): the roster's RaftLinks slots;
//   - ExpeditionManager (Awake): UILinks' expedition slots and
//     BuildingInfoLinks.vehicleBusy.
//
// Slots lists every slot and hook of the live scene with whether it is
// filled; EmptySlots names those the game must fill and left empty. After
// the first frame (every Awake and Start has run) it is empty in the
// assembled game; the scene logs an error for each empty slot then, and
// the wiring test fails on it.

#include <string>
#include <vector>

#include "Util/LinkSlot.h"

namespace engine {
class Scene;
}

namespace game {

class SceneWiring {
public:
    // Empties every links object and fills each slot from the scene.
    static void Wire(engine::Scene& scene);
    // Every slot and hook of the scene's links objects and managers.
    static std::vector<LinkSlot> Slots(engine::Scene& scene);
    // Names of the slots that are empty and not optional.
    static std::vector<std::string> EmptySlots(engine::Scene& scene);

private:
    static void WireSea(engine::Scene& scene);
    static void WireRaft(engine::Scene& scene);
    static void WireUI(engine::Scene& scene);
    static void WireBuild(engine::Scene& scene);
    static void WireCombat(engine::Scene& scene);
    static void WireCamera(engine::Scene& scene);
    static void WireManagers(engine::Scene& scene);
};

}  // namespace game
