#pragma once
// SurvivorFigures: the built-in looks of the raft's people.
//
// Three templates, each a low-poly person (FigureBuilder::Person) in its own
// clothes with a Survivor component whose parts are the figure's "Body",
// "ArmL", "ArmR" and "Head" joints and whose animator is the figure's own.
// The roster uses them when the scene gives it no templates of its own.

#include <vector>

namespace engine {
class Template;
}

namespace game {

class SurvivorFigures {
public:
    static constexpr int kLooks = 3;

    // The templates, in look order (variant 0, 1, 2).
    static const std::vector<const engine::Template*>& All();
};

}  // namespace game
