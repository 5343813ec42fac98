#pragma once
// DiveScene: builds the dive into the game scene — the underwater set (a
// floor mesh shaped by Seabed::Height, fish schools, jellyfish and the
// underwater volume marker) under a DiveZone, the diver template, the
// seabed loot templates and the DiveController that ties them together.

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace game {

class DiveController;
class FloatingItemDefinition;

class DiveScene {
public:
    // Builds everything and returns the controller (never null).
    static DiveController* Build(engine::Scene& scene);
    // The seabed template for a loot definition (made once per id; never null).
    static const engine::Template* LootTemplate(const FloatingItemDefinition& def);
    // The diver figure's template (never null).
    static const engine::Template* DiverTemplate();
};

}  // namespace game
