/*
 * Builds the static body of a building from boxes, cylinders, cones and spheres whose sizes and
 * places are written into the code. Model clamps the level, looks in a cache and, on a miss, lays
 * the plinth, lets one function per kind add its shapes to a shared ModelKit, puts level marks on
 * top and stores the built mesh. Within a kind the definition's id picks the variant, and an
 * unknown id falls back to a plain form. Several positions here are mount points for the parts
 * made in BuildingParts.cpp, so moving one means moving its partner there.
 */
#include "Buildings/BuildingModels.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Data/GameConfig.h"
#include "Buildings/BuildingPalette.h"
#include "Raft/ModelKit.h"
#include "Raft/RaftLinks.h"

#include <glm/trigonometric.hpp>

namespace game {

namespace {

using glm::vec3;
using glm::vec4;
using namespace palette;

// Plinth colour by build tab, so the tabs read apart from above.
vec4 CategoryColor(BuildCategory c) {
    // The switch has no default, so a category without a case drops through to the plain wood
    // colour after it.
    switch (c) {
        case BuildCategory::Production: return {0.55f, 0.40f, 0.26f, 1};
        case BuildCategory::Living: return {0.70f, 0.52f, 0.36f, 1};
        case BuildCategory::Defense: return {0.45f, 0.45f, 0.48f, 1};
        case BuildCategory::Industry: return {0.40f, 0.42f, 0.46f, 1};
        case BuildCategory::Transport: return {0.35f, 0.45f, 0.55f, 1};
        case BuildCategory::Decor: return {0.62f, 0.58f, 0.48f, 1};
    }
    return kWood;
}

// The walls are w wide and 0.8 w deep and start at y = 0, centred on z. Callers pass a negative z
// to push the hut back and free the front of the cell for props, as the sawmill and the fishing
// hut do with -0.2.
void Hut(ModelKit& k, float w, float h, const vec4& wall, const vec4& roof, float z = 0) {
    k.Box({0, h * 0.5f, z}, {w, h, w * 0.8f}, wall);
    k.Box({0, h + 0.22f, z}, {w + 0.2f, 0.12f, w * 0.8f + 0.2f}, roof);
    // Four sides turn the cone into a pyramid, and the 45 degree turn squares it with the walls.
    // Its tip lies at h + 0.75, so a hut with h = 0.9 reaches 1.65.
    k.Cone({0, h + 0.5f, z}, w * 0.72f, 0.5f, roof, 4, {0, 45, 0});
    // The front wall lies at z + 0.4 w. Centring a 0.04 thick door 0.01 beyond it leaves 0.03
    // standing out, which keeps the two faces from flickering in one plane.
    k.Box({0, h * 0.32f, z + w * 0.4f + 0.01f}, {0.34f, h * 0.62f, 0.04f}, kDarkWood);  // door
}

// The point passed in is the foot of the stack, hence the half-height shift. The pale ball of
// radius 0.14 has its centre 0.15 above the top and so just clears it: the workshop's stack runs
// from 0.9 to 1.6 and its ball from 1.61 to 1.89.
void Chimney(ModelKit& k, const vec3& at, float h, const vec4& c) {
    k.Box(at + vec3(0, h * 0.5f, 0), {0.22f, h, 0.22f}, c);
    k.Sphere(at + vec3(0, h + 0.15f, 0), 0.14f, {0.85f, 0.85f, 0.85f, 1});
}

void Producer(ModelKit& k, const BuildingDefinition& d, int level) {
    // Zero at level 1. Of the branches below, just the planter reads it, where half of it is added
    // to the sprout radius: 0.06 at level 1 and 0.18 at level 5.
    const float grow = 0.06f * static_cast<float>(level - 1);
    if (d.id == "planter") {
        k.Box({0, 0.2f, 0}, {1.5f, 0.35f, 1.3f}, kDarkWood);
        k.Box({0, 0.36f, 0}, {1.36f, 0.06f, 1.16f}, kSoil);
        // Sprouts: a part of their own (BuildingParts), swaying while worked.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                k.Sphere({-0.45f + 0.45f * i, 0.4f, -0.28f + 0.56f * j}, 0.06f + grow * 0.5f, kLeaf);
    } else if (d.id == "sawmill") {
        Hut(k, 1.1f, 0.9f, kWood, kDarkWood, -0.2f);
        // ProducerWork puts the saw blade at the same x and z, with its centre 0.15 above this
        // trestle's top at y = 0.4, so the lower part of the disc sinks into the wood.
        k.Box({0.55f, 0.2f, 0.45f}, {0.12f, 0.4f, 0.5f}, kDarkWood);  // the saw's trestle
        // The 90 degree turn about X lays the logs along Z. Their spacing of 0.18 is less than the
        // 0.24 diameter, so they overlap into a pile.
        for (int i = 0; i < 3; ++i) k.Cylinder({-0.4f + 0.18f * i, 0.15f, 0.6f}, 0.12f, 0.7f, kLightWood, 6, {90, 0, 0});
    } else if (d.id == "recycler") {
        k.Cylinder({-0.2f, 0.55f, 0}, 0.5f, 1.1f, kSteel, 8);
        k.Frustum({0.45f, 1.05f, 0.2f}, 0.18f, 0.4f, 0.5f, kDarkSteel, 6);
        // The top at y = 0.5 is the surface the moving press rests on; changing this height means
        // changing the press position in ProducerWork.
        k.Box({0.45f, 0.25f, 0.2f}, {0.4f, 0.5f, 0.4f}, kDarkSteel);  // the press bed
    } else if (d.id == "fishing") {
        Hut(k, 1.0f, 0.8f, kBlue, kWhite, -0.2f);
        k.Box({0, 0.12f, 0.65f}, {0.6f, 0.2f, 0.3f}, kSteel);  // bucket of the catch
    } else if (d.id == "workshop") {
        Hut(k, 1.3f, 0.9f, kLightWood, kRed);
        Chimney(k, {0.45f, 0.9f, -0.2f}, 0.7f, kStone);
        k.Box({-0.7f, 0.25f, 0.55f}, {0.3f, 0.5f, 0.3f}, kDarkSteel);  // anvil; the hammer moves
    } else if (d.id == "greenhouse") {
        k.Box({0, 0.5f, 0}, {1.6f, 1.0f, 1.4f}, kGlass);
        k.Box({0, 1.05f, 0}, {1.7f, 0.1f, 1.5f}, kWhite);
        k.Frustum({0, 1.35f, 0}, 0.9f, 0.1f, 0.5f, kGlass, 4, {0, 45, 0});
        // The plants of the animated part stand at the same three x values, -0.5, 0 and 0.5.
        for (int i = 0; i < 3; ++i) k.Box({-0.5f + 0.5f * i, 0.15f, 0}, {0.3f, 0.2f, 0.3f}, kSoil);
    } else {
        Hut(k, 1.2f, 0.9f, kWood, kGreen);
    }
}

void Tent(ModelKit& k, const BuildingDefinition& d, float storey) {
    // The number of floors comes from the definition and not from the level, so upgrading a tent
    // changes its marks but leaves the body as it is. A value of 0 or 1 gives the cone tent.
    if (d.heightLayers >= 2) {  // a block of flats, one storey per layer
        const int floors = d.heightLayers;
        for (int f = 0; f < floors; ++f) {
            const float y = storey * static_cast<float>(f);
            // The factor 0.45 is half of 0.9, so the block starts exactly at the floor of its
            // storey and fills nine tenths of it. Even floors are light wood and odd ones canvas.
            k.Box({0, y + storey * 0.45f, 0}, {1.5f, storey * 0.9f, 1.4f}, f % 2 ? kCanvas : kLightWood);
            // Stepping by 2 from -1 visits just the left and right side. The wall face is at z =
            // 0.7, and the panes sit 0.01 in front of it.
            for (int w = -1; w <= 1; w += 2) k.Box({0.4f * w, y + storey * 0.5f, 0.71f}, {0.3f, 0.35f, 0.04f}, kGlass);
        }
        k.Box({0, storey * floors + 0.05f, 0}, {1.6f, 0.12f, 1.5f}, kRed);
    } else {
        k.Cone({0, 0.65f, 0}, 0.85f, 1.3f, kCanvas, 6);
        k.Cylinder({0, 1.4f, 0}, 0.03f, 0.4f, kDarkWood, 4);
        k.Box({0, 0.3f, 0.72f}, {0.35f, 0.55f, 0.06f}, kRed);
    }
}

void Net(ModelKit& k) {
    for (int i = -1; i <= 1; i += 2) k.Cylinder({0.75f * i, 0.6f, 0.7f}, 0.05f, 1.2f, kDarkWood, 5);
    // Turned to lie along X, the bar is 1.6 long and passes the posts at x = -0.75 and 0.75 by
    // 0.05 on either side. Its centre is the pivot AttachNet gives the hanging panel, so both must
    // keep the same y and z.
    k.Cylinder({0, 1.15f, 0.72f}, 0.04f, 1.6f, kDarkWood, 5, {0, 0, 90});
}

void Turret(ModelKit& k, const BuildingDefinition& d) {
    const bool cannon = d.id == "cannon";
    // The base ends at y = 0.5, where the head's underside begins. The base goes by the id while
    // AttachTurret goes by the component's isCannon, so the two must agree for head and base to
    // match.
    k.Cylinder({0, 0.25f, 0}, 0.6f, 0.5f, cannon ? kStone : kWood, 8);
    // The head turns on its own (BuildingParts).
}

void Lighthouse(ModelKit& k) {
    for (int i = 0; i < 4; ++i) {
        const float y = 0.45f * i;
        // Both radii shrink by 0.06 per band, which makes the top of one band equal the bottom of
        // the next: 0.55 to 0.49, then 0.49 to 0.43. The four bands end at y = 1.8, where the lamp
        // starts.
        k.Frustum({0, y + 0.225f, 0}, 0.55f - 0.06f * i, 0.49f - 0.06f * i, 0.45f, i % 2 ? kRed : kWhite, 8);
    }
    k.Cylinder({0, 2.0f, 0}, 0.28f, 0.4f, kLamp, 8);
    k.Cone({0, 2.4f, 0}, 0.36f, 0.4f, kRed, 8);
}

void Market(ModelKit& k) {
    k.Box({0, 0.4f, 0.1f}, {1.5f, 0.8f, 0.8f}, kLightWood);
    for (int i = -1; i <= 1; i += 2) k.Cylinder({0.72f * i, 0.8f, 0.55f}, 0.04f, 1.6f, kDarkWood, 4);
    k.Box({0, 1.6f, 0.55f}, {1.5f, 0.06f, 0.06f}, kDarkWood);  // the awning's rail; the awning sways
    for (int i = 0; i < 3; ++i) k.Sphere({-0.45f + 0.45f * i, 0.9f, 0.25f}, 0.13f, i == 1 ? kGreen : kOrange);
}

void Converter(ModelKit& k, const BuildingDefinition& d) {
    // Orange stands for any id not listed. ConverterAccent in BuildingParts.cpp holds the same
    // choice for the drums, so a new converter colour has to be entered in both places.
    vec4 accent = kOrange;
    if (d.id == "biofuel") accent = kGreen;
    if (d.id == "electronics") accent = kBlue;
    if (d.id == "concrete_mixer") accent = kStone;
    if (d.id == "core_assembler") accent = kPurple;
    // Shifting the body to x = -0.15 ends it at x = 0.45 and leaves a strip on the right for the
    // chimney and the drum.
    k.Box({-0.15f, 0.55f, 0}, {1.2f, 1.1f, 1.2f}, kDarkSteel);
    k.Box({-0.15f, 0.55f, 0.61f}, {0.5f, 0.4f, 0.04f}, accent);
    if (d.id == "concrete_mixer")
        k.Box({0.45f, 0.95f, 0}, {0.1f, 0.5f, 0.1f}, kDarkSteel);  // the drum's stand
    else
        Chimney(k, {0.5f, 0.0f, -0.3f}, 1.7f, kSteel);
    k.Box({0.55f, 0.02f, 0.5f}, {0.5f, 0.04f, 0.5f}, kDarkSteel);  // the drum's turntable
}

void Research(ModelKit& k) {
    k.Box({0, 0.45f, 0}, {1.5f, 0.9f, 1.4f}, kWhite);
    // The scale of 0.7 flattens the sphere to a half-height of 0.42, so the dome peaks at 1.37
    // while its lower part disappears into the lab block.
    k.Sphere({0, 0.95f, 0}, 0.6f, kGlass, {}, {1, 0.7f, 1});
    k.Box({0, 0.45f, 0.71f}, {0.9f, 0.12f, 0.03f}, kBlue);
}

void Wall(ModelKit& k, const BuildingDefinition& d) {
    if (d.id == "steel_wall") {
        k.Box({0, 0.55f, 0.75f}, {1.9f, 1.1f, 0.18f}, kSteel);
        // The posts are 1.2 high and 0.26 deep against the panel's 1.1 and 0.18, so they stick out
        // on both faces and at the top.
        for (int i = -1; i <= 1; ++i) k.Box({0.8f * i, 0.6f, 0.75f}, {0.1f, 1.2f, 0.26f}, kDarkSteel);
        k.Box({0, 1.12f, 0.75f}, {1.9f, 0.08f, 0.24f}, kDarkSteel);
    } else {
        for (int i = 0; i < 7; ++i) {
            const float x = -0.84f + 0.28f * i;
            // Stakes alternate between 0.9 and 1.02 high. The tip is 0.18 tall and centred 0.09
            // above the stake, so the higher ones end at 1.2, the same height as the steel wall
            // and the value BaseTop returns.
            const float h = 0.9f + 0.12f * static_cast<float>(i % 2);
            k.Cylinder({x, h * 0.5f, 0.75f}, 0.12f, h, i % 2 ? kWood : kDarkWood, 5);
            k.Cone({x, h + 0.09f, 0.75f}, 0.12f, 0.18f, kLightWood, 5);
        }
        k.Box({0, 0.55f, 0.62f}, {1.9f, 0.1f, 0.06f}, kDarkWood);
    }
}

void Tower(ModelKit& k) {
    // The storeys (one per level) and the beacon on top are parts of their
    // own (BuildingParts); the model is the footing they stand on.
    k.Box({0, 0.1f, 0}, {1.5f, 0.12f, 1.5f}, kStone);
}

void Display(ModelKit& k) {
    // A low counter with three pedestals; the fish on show are the species'
    // own models on the stand's turning mounts.
    k.Box({0, 0.2f, 0}, {1.7f, 0.4f, 1.3f}, kDarkWood);
    k.Box({0, 0.42f, 0}, {1.76f, 0.05f, 1.36f}, kGold);
    // The felt top is 0.14 narrower than the gold slab both ways and ends 0.015 above it, which
    // leaves a gold rim of 0.07 all round.
    k.Box({0, 0.45f, 0}, {1.62f, 0.02f, 1.22f}, {0.18f, 0.36f, 0.48f, 1});  // the felt top
    for (int i = 0; i < 3; ++i) {
        const float x = 0.55f * static_cast<float>(i - 1);
        // The middle pedestal is set back to -0.2 and the outer two stand at 0.25, so the three
        // form a triangle instead of a row.
        const float z = i == 1 ? -0.2f : 0.25f;
        k.Cylinder({x, 0.6f, z}, 0.09f, 0.3f, kLightWood, 6);
        k.Cylinder({x, 0.76f, z}, 0.16f, 0.03f, kGold, 8);
    }
    k.Box({0, 0.85f, 0.62f}, {1.6f, 0.8f, 0.05f}, kBlue);  // the backdrop
    k.Box({0, 1.27f, 0.62f}, {1.7f, 0.06f, 0.08f}, kGold);
}

void Dock(ModelKit& k, const BuildingDefinition& d) {
    // A landing stage with a pier reaching out to sea (local −Z); the
    // vessel is a model of its own, moored beside the pier (DockBuilding).
    k.Box({0, 0.08f, 0.3f}, {1.6f, 0.16f, 1.2f}, kLightWood);
    // The pier runs from z = 0 to z = -2.2 and so leaves the 2 m cell, whose edge is at -1.
    k.Box({0.72f, 0.08f, -1.1f}, {0.32f, 0.14f, 2.2f}, kWood);
    // Piles stand at z = -0.2, -0.85, -1.5 and -2.15. They reach from y = 0.3 down to -0.4, below
    // deck level, so the pier doesn't seem to float.
    for (int i = 0; i < 4; ++i) k.Cylinder({0.88f, -0.05f, -0.2f - 0.65f * i}, 0.07f, 0.7f, kDarkWood, 5);
    for (int i = -1; i <= 1; i += 2) k.Cylinder({0.6f * i, 0.3f, 0.85f}, 0.07f, 0.4f, kDarkWood, 5);
    // Blue is the fallback as well as the sailboat's colour, in step with VesselMesh, which gives
    // an unlisted vehicle the sailboat.
    const vec4 sign = d.vehicle == VehicleType::Submarine ? kOrange
                      : d.vehicle == VehicleType::GiantShip ? kRed
                                                            : kBlue;
    k.Box({0, 0.55f, 0.85f}, {1.3f, 0.22f, 0.05f}, sign);  // the berth's sign board
    if (d.vehicle != VehicleType::Sailboat) {
        // The bigger berths have a crane by the pier.
        k.Box({-0.6f, 0.7f, 0.3f}, {0.12f, 1.2f, 0.12f}, kDarkSteel);
        k.Box({-0.6f, 1.3f, -0.1f}, {0.1f, 0.1f, 0.9f}, kDarkSteel);
    }
}

void Support(ModelKit& k, const BuildingDefinition& d) {
    if (d.id == "kitchen") {
        Hut(k, 1.2f, 0.85f, kLightWood, kOrange);
        Chimney(k, {-0.4f, 0.85f, -0.2f}, 0.6f, kStone);
        // The pot's rim is at y = 0.35, which is where the underside of the lid from SupportMotion
        // rests.
        k.Cylinder({0.6f, 0.2f, 0.6f}, 0.2f, 0.3f, kDarkSteel, 8);
    } else if (d.id == "clinic") {
        k.Box({0, 0.5f, 0}, {1.4f, 1.0f, 1.2f}, kWhite);
        // Two crossed bars make the cross. They share one depth and one colour, so their overlap
        // in the middle can't be seen.
        k.Box({0, 0.75f, 0.61f}, {0.4f, 0.12f, 0.03f}, kRed);
        k.Box({0, 0.75f, 0.61f}, {0.12f, 0.4f, 0.03f}, kRed);
        k.Box({0, 1.05f, 0}, {1.5f, 0.1f, 1.3f}, kRed);
    } else if (d.id == "watchtower") {
        for (int x = -1; x <= 1; x += 2)
            for (int z = -1; z <= 1; z += 2) k.Cylinder({0.45f * x, 0.9f, 0.45f * z}, 0.06f, 1.8f, kDarkWood, 5);
        k.Box({0, 1.8f, 0}, {1.2f, 0.12f, 1.2f}, kWood);
        // The roof's tip is at y = 2.6; the turning lamp from SupportMotion is mounted there.
        k.Cone({0, 2.3f, 0}, 0.85f, 0.6f, kRed, 4, {0, 45, 0});
    } else if (d.id == "wind_turbine") {
        k.Frustum({0, 1.1f, 0}, 0.16f, 0.08f, 2.2f, kWhite, 6);
        k.Box({0, 2.2f, 0.1f}, {0.2f, 0.2f, 0.35f}, kWhite);
        for (int b = 0; b < 3; ++b) {
            const float deg = 120.0f * static_cast<float>(b);
            const float a = glm::radians(deg);
            k.Box({-std::sin(a) * 0.45f, 2.2f + std::cos(a) * 0.45f, 0.3f}, {0.12f, 0.9f, 0.03f}, kWhite, {0, 0, deg});
        }
    } else if (d.id == "flower_bed") {
        k.Box({0, 0.15f, 0}, {1.4f, 0.3f, 1.0f}, kDarkWood);
        const vec4 petals[] = {kRed, kGold, kPurple, kWhite, kOrange};
        for (int i = 0; i < 5; ++i) k.Sphere({-0.5f + 0.25f * i, 0.4f, (i % 2) * 0.3f - 0.15f}, 0.13f, petals[i]);
    } else if (d.id == "lantern") {
        k.Cylinder({0, 0.7f, 0}, 0.05f, 1.4f, kDarkSteel, 5);
        k.Box({0, 1.5f, 0}, {0.3f, 0.35f, 0.3f}, kLamp);
        k.Cone({0, 1.78f, 0}, 0.24f, 0.2f, kDarkSteel, 4, {0, 45, 0});
    } else if (d.id == "statue") {
        k.Box({0, 0.3f, 0}, {0.9f, 0.6f, 0.9f}, kStone);
        k.Sphere({0, 1.0f, 0}, 0.25f, kStone, {}, {1, 1.8f, 1});
        k.Sphere({0, 1.55f, 0}, 0.18f, kStone);
    } else if (d.id == "sky_garden") {
        k.Box({0, 0.2f, 0}, {1.5f, 0.4f, 1.4f}, kStone);
        k.Cylinder({0, 0.7f, 0}, 0.08f, 0.8f, kDarkWood, 5);
        k.Sphere({0, 1.3f, 0}, 0.55f, kLeaf);
        k.Sphere({0.5f, 0.7f, 0.4f}, 0.25f, kGreen);
    } else {
        Hut(k, 1.1f, 0.8f, kCanvas, kBlue);
    }
}

// Level marks: a gold stud per level along the front of the plinth, a
// pennant from level 3, a gold crown from level 5.
void LevelMarks(ModelKit& k, int level, float top) {
    // Counting starts at 1, so the level 1 model has no stud and level 3 has two, at x = -0.6 and
    // -0.4. The row grows to the right by 0.2 per level.
    for (int i = 1; i < level; ++i) k.Box({-0.8f + 0.2f * i, 0.06f, 0.86f}, {0.12f, 0.1f, 0.06f}, kGold);
    if (level >= 3) {
        // Centre and height both depend on top so that the pole's foot stays at y = 0 while its
        // tip ends 1.0 above the building. With top = 1.5 the pole is 2.5 tall and the pennant
        // hangs at 2.35.
        k.Cylinder({-0.8f, 0.5f + top * 0.5f, -0.8f}, 0.025f, 1.0f + top, kDarkWood, 4);
        k.Box({-0.68f, 0.85f + top, -0.8f}, {0.24f, 0.16f, 0.02f}, level >= 4 ? kGold : kRed);
    }
    // The crown starts 0.02 above top, so a wrong value from BaseTop would leave it hovering or
    // buried.
    if (level >= 5) k.Frustum({0, top + 0.12f, 0}, 0.22f, 0.3f, 0.2f, kGold, 5);
}

// Read from the raft configuration at each call and not kept, which is why Model makes the value
// part of its cache key.
float StoreyHeight() { return RaftLinks::I().Config().layerHeight; }

// Gives the height that the pennant and crown build on. The level matters in the tower case alone;
// tents of two or more layers scale with the storey height, and the other kinds use fixed values
// that must follow the shapes above when those change.
float BaseTop(const BuildingDefinition& d, int level) {
    const float storey = StoreyHeight();
    switch (d.kind) {
        case BuildingKind::Tower: return storey * static_cast<float>(level) + 1.2f;
        case BuildingKind::Tent: return d.heightLayers >= 2 ? storey * static_cast<float>(d.heightLayers) : 1.4f;
        case BuildingKind::Lighthouse: return 2.6f;
        case BuildingKind::Wall: return 1.2f;
        default: return 1.5f;
    }
}

}  // namespace

engine::MeshPtr BuildingModels::Model(const BuildingDefinition& def, int level) {
    // Clamping comes before the cache lookup, so level 0 or a negative level shares the level 1
    // mesh and the growth and stud formulas don't see values below 1.
    level = std::max(level, 1);
    const float storey = StoreyHeight();
    // Never destroyed: no mesh may outlive the engine's release list at exit.
    static auto& cache = *new std::map<std::tuple<std::string, int, int, float>, engine::MeshPtr>();
    // The storey height is in the key because blocks of flats and their marks are sized by it.
    // Category, vehicle and layer count are not, so definitions with the same id and kind must
    // agree on them, or the first one built decides the look of both.
    auto& slot = cache[{def.id, static_cast<int>(def.kind), level, storey}];
    // A miss has already inserted an empty slot. The reference stays valid in a std::map, so the
    // finished mesh is written straight into it below.
    if (slot) return slot;

    ModelKit k;
    // Plinth in the tab's colour (walls stand on the outer edge instead).
    if (def.kind != BuildingKind::Wall) k.Box({0, 0.04f, 0}, {1.8f, 0.08f, 1.8f}, CategoryColor(def.category));
    // A kind without a case here still gets a mesh, made of the plinth and the level marks.
    switch (def.kind) {
        case BuildingKind::Producer: Producer(k, def, level); break;
        case BuildingKind::Tent: Tent(k, def, storey); break;
        case BuildingKind::Net: Net(k); break;
        case BuildingKind::Turret: Turret(k, def); break;
        case BuildingKind::Lighthouse: Lighthouse(k); break;
        case BuildingKind::Market: Market(k); break;
        case BuildingKind::Converter: Converter(k, def); break;
        case BuildingKind::Research: Research(k); break;
        case BuildingKind::Wall: Wall(k, def); break;
        case BuildingKind::Tower: Tower(k); break;
        case BuildingKind::Display: Display(k); break;
        case BuildingKind::Dock: Dock(k, def); break;
        case BuildingKind::Support: Support(k, def); break;
    }
    // The tower shows its level by its storeys, so it gets no studs, pennant or crown.
    if (def.kind != BuildingKind::Tower) LevelMarks(k, level, BaseTop(def, level));
    slot = k.Build();
    return slot;
}

float BuildingModels::TopHeight(const BuildingDefinition& def) { return BaseTop(def, 1); }

engine::MeshPtr BuildingModels::NeedWorkerIcon() {
    // Built by a lambda that is called on the spot, once, at the first request. The stroke spans y
    // = 0.05 to 0.45 and the dot -0.15 to -0.01, so the gap of 0.06 keeps them apart.
    static const engine::MeshPtr& mesh = *new engine::MeshPtr([] {
        ModelKit k;
        k.Box({0, 0.25f, 0}, {0.14f, 0.4f, 0.14f}, kRed);
        k.Box({0, -0.08f, 0}, {0.14f, 0.14f, 0.14f}, kRed);
        return k.Build();
    }());
    return mesh;
}

}  // namespace game
