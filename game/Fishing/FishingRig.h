#pragma once
// FishingRig: builds the first-person rig of the fishing controller — a
// rod (with its tip node), a red-and-white float, the line and a fish model
// for the landing — all hidden until a seat is taken.

namespace engine {
class Scene;
}

namespace game {

class FishingController;

class FishingRig {
public:
    // Creates the rig objects and hands them to `fishing`.
    static void Build(engine::Scene& scene, FishingController& fishing);
};

}  // namespace game
