/*
 * Turns a look index into a finished figure: the index selects a palette, the palette dresses a
 * FigureBuilder person, and a Survivor component is wired to that person's joints. Each template
 * holds a callback that does this in whichever scene is passed to it. The templates are made on
 * the first call of All and then shared by later callers.
 */
#include "Survivors/SurvivorFigures.h"

#include <array>
#include <memory>

#include "Characters/CharacterAnimator.h"
#include "Characters/FigureBuilder.h"
#include "Survivors/Survivor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

FigureBuilder::Palette Look(int i) {
    FigureBuilder::Palette p;
    // Colours a case leaves out keep the palette's defaults, as skin and hair do for look 0.
    switch (i) {
        case 0:  // deckhand in a faded blue shirt
            p.shirt = {0.32f, 0.55f, 0.78f, 1};
            p.trousers = {0.35f, 0.3f, 0.24f, 1};
            break;
        case 1:  // straw hat and a green shirt
            p.shirt = {0.4f, 0.68f, 0.36f, 1};
            p.trousers = {0.26f, 0.3f, 0.42f, 1};
            p.skin = {0.86f, 0.66f, 0.5f, 1};
            p.hat = true;
            break;
        default:  // orange oilskin
            p.shirt = {0.95f, 0.58f, 0.22f, 1};
            p.trousers = {0.22f, 0.22f, 0.25f, 1};
            p.hair = {0.08f, 0.06f, 0.05f, 1};
            break;
    }
    return p;
}

engine::GameObject* BuildLook(engine::Scene& scene, int i) {
    engine::GameObject* figure = FigureBuilder::Person(scene, "Survivor", nullptr, Look(i));
    auto* s = figure->AddComponent<Survivor>();
    engine::Transform& t = figure->transform();
    // The lookups go by name, so these strings must match the joint names FigureBuilder gives.
    s->body = t.FindDeep("Body");
    s->armL = t.FindDeep("ArmL");
    s->armR = t.FindDeep("ArmR");
    s->head = t.FindDeep("Head");
    s->anim = figure->GetComponent<CharacterAnimator>();
    return figure;
}

}  // namespace

const std::vector<const engine::Template*>& SurvivorFigures::All() {
    // This array owns the templates; the vector below lends out plain pointers to them, so both
    // are static.
    static const std::array<std::unique_ptr<engine::Template>, kLooks> templates = {
        std::make_unique<engine::Template>("SurvivorLook0", [](engine::Scene& s) { return BuildLook(s, 0); }),
        std::make_unique<engine::Template>("SurvivorLook1", [](engine::Scene& s) { return BuildLook(s, 1); }),
        std::make_unique<engine::Template>("SurvivorLook2", [](engine::Scene& s) { return BuildLook(s, 2); }),
    };
    static const std::vector<const engine::Template*> all = {templates[0].get(), templates[1].get(),
                                                             templates[2].get()};
    return all;
}

}  // namespace game
