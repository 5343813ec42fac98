#pragma once
// FishingRig: builds the first-person rig of the fishing controller — a
// rod holder (with its tip node), a red-and-white float, the line, a holder
// for the landing fish's model and the bite ripples — all hidden until a
// seat is taken.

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
