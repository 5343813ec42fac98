/*
 * Gives each story person a figure palette through a chain of id comparisons, where a branch sets
 * only the fields that should differ from the palette's own defaults.
 */
#include "Story/StoryCast.h"

namespace game {

FigureBuilder::Palette StoryCast::Look(const std::string& id) {
    FigureBuilder::Palette p;
    if (id == "afan") {
        // Only the shirt is set, so everything else stays at the FigureBuilder::Palette defaults.
        p.shirt = {0.25f, 0.5f, 0.8f, 1};
    } else if (id == "lao_mo") {
        p.shirt = {0.55f, 0.42f, 0.28f, 1};
        p.hair = {0.82f, 0.82f, 0.8f, 1};
        p.skin = {0.88f, 0.68f, 0.52f, 1};
        p.hat = true;
        p.beard = true;
    } else if (id == "xiaoman") {
        p.shirt = {0.95f, 0.55f, 0.7f, 1};
        p.hair = {0.35f, 0.18f, 0.1f, 1};
        p.trousers = {0.3f, 0.35f, 0.55f, 1};
    } else if (id == "dr_lin") {
        p.shirt = {0.93f, 0.93f, 0.96f, 1};  // a lab coat
        p.hair = {0.1f, 0.1f, 0.12f, 1};
        p.trousers = {0.35f, 0.3f, 0.5f, 1};
        p.glasses = true;
    } else if (id == "iron_beard") {
        p.shirt = {0.7f, 0.2f, 0.18f, 1};
        p.hair = {0.12f, 0.1f, 0.1f, 1};
        p.trousers = {0.15f, 0.15f, 0.18f, 1};
        p.hat = true;
        p.hatColor = {0.14f, 0.13f, 0.15f, 1};
        p.beard = true;
        p.eyePatch = true;
    } else {
        // "tuanzi" and "radio" land here too: Known accepts them, but they have no branch above.
        p.shirt = {0.45f, 0.6f, 0.5f, 1};
    }
    return p;
}

bool StoryCast::Known(const std::string& id) {
    // Kept by hand beside Look; a new branch there is not known here until its id is added.
    return id == "afan" || id == "lao_mo" || id == "xiaoman" || id == "dr_lin" || id == "iron_beard" ||
           id == "tuanzi" || id == "radio";
}

}  // namespace game
