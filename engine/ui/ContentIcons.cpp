/*
 * Draws small pictures of buildings, fishing rods, fish and items as layers of signed-distance
 * shapes on a VectorCanvas, and hands them out by name. Painters work in a unit square with y
 * pointing up: they give the canvas functions that are negative inside a shape, and later calls
 * lie over earlier ones, so statement order is stacking order. Rods and fish each share one
 * painter that is driven by a record of colours and sizes. Table() pairs names with painters on
 * first use, and both Names() and Paint() read that list, so an icon can be reached once it has a
 * row there.
 */
#include "engine/ui/ContentIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

namespace {

using V = glm::vec2;
using C = VectorCanvas;
using Paint = std::function<void(C&)>;

glm::vec4 H(uint32_t rgb, float a = 1.0f) { return VectorCanvas::Hex(rgb, a); }
// These three combine signed distances, negative meaning inside. The smaller value is inside when
// either shape is, the larger only when both are. Cut flips the sign of b first, so a point inside
// b turns positive and drops out of a.
float Union(float a, float b) { return std::min(a, b); }
float Inter(float a, float b) { return std::max(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
const float kPi = 3.14159265f;

// Half-transparent white, so it has to be painted after the shape it lights up. The angle goes to
// C::Ellipse unchanged; the default tilts the highlight, and callers pass 0 for a level one or the
// tilt of the part beneath it.
void Shine(C& c, V at, float rx, float ry, float angle = -30.0f) {
    c.Fill([=](V p) { return C::Ellipse(p, at, rx, ry, angle); }, glm::vec4(1, 1, 1, 0.5f));
}
void Dot(C& c, V at, float r, glm::vec4 col) {
    c.Fill([=](V p) { return C::Circle(p, at, r); }, col);
}
// The last flag picks the canvas call: Part by default, Fill when false. Thin details such as
// braces, cords and circuit tracks mostly pass false.
void Bar(C& c, V a, V b, float r, glm::vec4 col, bool part = true) {
    if (part)
        c.Part([=](V p) { return C::Segment(p, a, b, r); }, col);
    else
        c.Fill([=](V p) { return C::Segment(p, a, b, r); }, col);
}
// half holds half extents, so the box spans centre minus half to centre plus half. That vertical
// span is also handed to Part as its last two arguments: the planter's crate, centred at 0.28 with
// half height 0.17, gives 0.11 to 0.45.
void Block(C& c, V centre, V half, float radius, glm::vec4 col) {
    c.Part([=](V p) { return C::Box(p, centre, half, radius); }, col, centre.y - half.y, centre.y + half.y);
}
void Poly(C& c, std::vector<V> pts, glm::vec4 col, float round = 0.015f) {
    // The span starts inverted, at the far ends of the unit square, so that the first point
    // already pulls both limits in. The tent's points at 0.16, 0.86 and 0.16 give y0 = 0.16 and y1
    // = 0.86. An empty list would leave the span inverted, so callers must pass points.
    float y0 = 1, y1 = 0;
    for (V q : pts) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    // Subtracting round from the distance moves the edge outwards by that much and rounds the
    // corners. The shape therefore ends slightly outside its points, while the span passed on
    // covers the points alone. The lambda owns its own copy of the list.
    c.Part([=](V p) { return C::Polygon(p, pts) - round; }, col, y0, y1);
}
// origin is the centre of the lower left pane, not the corner of the grid. The apartment's 3 by 4
// grid starts at (0.37, 0.34) and its last pane sits at (0.37 + 2 * 0.13, 0.34 + 3 * 0.15) =
// (0.63, 0.79). A zero count draws nothing.
void Windows(C& c, V origin, int cols, int rows, V step, V half, glm::vec4 col) {
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            V at = origin + V(step.x * i, step.y * j);
            c.Fill([=](V p) { return C::Box(p, at, half, 0.008f); }, col);
        }
}
// A wooden deck plate under a building's picture.
void Deck(C& c) {
    // Buildings that use the plate paint it first, so that their walls cover it. It ends at 0.155,
    // just under the 0.16 where the tent and the greenhouse begin; the apartment starts lower, at
    // 0.12, and hides a part of it.
    c.Part([](V p) { return C::Box(p, {0.5f, 0.1f}, {0.42f, 0.055f}, 0.03f); }, H(0xb07a40), 0.04f, 0.16f);
}

// --- Buildings -------------------------------------------------------------------------

void Sprout(C& c) {  // planter: a crate with a seedling
    Block(c, {0.5f, 0.28f}, {0.34f, 0.17f}, 0.03f, H(0xb7773a));
    Bar(c, {0.2f, 0.28f}, {0.8f, 0.28f}, 0.018f, H(0x8a5424), false);
    // The soil spans 0.43 to 0.51, which hides the crate's top edge at 0.45 and gives the stem,
    // starting at 0.5, something to grow out of.
    Block(c, {0.5f, 0.47f}, {0.36f, 0.04f}, 0.02f, H(0x6b4423));
    Bar(c, {0.5f, 0.5f}, {0.5f, 0.72f}, 0.03f, H(0x3f9a3a));
    c.Part([](V p) { return C::Ellipse(p, {0.34f, 0.74f}, 0.16f, 0.08f, 25.0f); }, H(0x6cd44f), 0.66f, 0.84f);
    c.Part([](V p) { return C::Ellipse(p, {0.66f, 0.8f}, 0.16f, 0.08f, -25.0f); }, H(0x59c23d), 0.72f, 0.9f);
}

void Saw(C& c) {  // sawmill: a circular blade over a log
    c.Part([](V p) { return C::Box(p, {0.5f, 0.2f}, {0.4f, 0.1f}, 0.09f); }, H(0x9c5a2b), 0.1f, 0.3f);
    Dot(c, {0.86f, 0.2f}, 0.075f, H(0xe8be7c));
    std::vector<V> teeth;
    // The 24 points alternate between the outer and the inner radius, which makes 12 teeth. Point
    // 0 lies at angle 0 with radius 0.33, point 1 at 15 degrees with 0.27. The count must stay
    // even, or two inner or outer points would meet where the outline closes.
    for (int i = 0; i < 24; ++i) {
        float a = i * kPi * 2 / 24;
        float r = i % 2 ? 0.27f : 0.33f;
        teeth.push_back(V(0.5f, 0.58f) + r * V(std::cos(a), std::sin(a)));
    }
    // The span is the blade's centre height plus and minus the outer radius, 0.58 - 0.33 and 0.58
    // + 0.33, so it has to follow any change to either.
    c.Part([=](V p) { return C::Polygon(p, teeth); }, H(0xc8d2dc), 0.25f, 0.91f);
    Dot(c, {0.5f, 0.58f}, 0.08f, H(0x58626c));
    Shine(c, {0.4f, 0.7f}, 0.08f, 0.03f);
}

void Recycle(C& c) {  // recycler: three chasing arrows
    for (int i = 0; i < 3; ++i) {
        // Each arrow owns a third of the circle, about 2.09 radians. The band sweeps 1.45 of it
        // and the head reaches 0.32 further, which leaves a gap of about 0.32 before the next
        // band. The first band runs from about 104 to 187 degrees.
        float a0 = kPi / 2 + i * 2 * kPi / 3 + 0.25f, a1 = a0 + 1.45f;
        V ctr(0.5f, 0.5f);
        auto arc = [=](V p) {
            V d = p - ctr;
            float ang = std::atan2(d.y, d.x);
            // Angle travelled since the start of the band, wrapped to 0 up to 2 pi. fmod keeps the
            // sign of its first argument, and ang - a0 can fall to about -9.15 for the third
            // arrow, so adding 2 pi would not be enough; 4 pi makes it positive and does not
            // change the remainder.
            float rel = std::fmod(ang - a0 + 4 * kPi, 2 * kPi);
            // Distance to a band of half width 0.06 around radius 0.3, so it covers radii 0.24 to
            // 0.36.
            float ring = std::abs(glm::length(d) - 0.3f) - 0.06f;
            // Outside the sweep a plain positive value stands for "not in the shape". It is no
            // real distance, so the band's ends are cut off straight along the radius.
            return rel <= a1 - a0 ? ring : 1.0f;
        };
        c.Part(arc, H(0x3cc46e));
        V tip = ctr + 0.3f * V(std::cos(a1 + 0.32f), std::sin(a1 + 0.32f));
        V back = ctr + 0.3f * V(std::cos(a1), std::sin(a1));
        // back - ctr has length 0.3, so it can be normalised, and it points along the radius. The
        // head's foot is therefore 0.13 to each side of the band's middle, about twice the band's
        // own half width, with the tip further round the circle.
        V n = glm::normalize(back - ctr) * 0.13f;
        c.Part([=](V p) { return C::Polygon(p, {back + n, tip, back - n}); }, H(0x2ea35a));
    }
}

void Bobber(C& c) {  // fishing platform: a float on the water
    // The term p.y minus the wave is negative below the surface, so the box keeps only what lies
    // under the curve. The wave crests at 0.24 + 0.03 = 0.27, just below the box top at 0.28,
    // which is why no flat edge shows and why the span ends at 0.27.
    c.Part([](V p) { return Inter(C::Box(p, {0.5f, 0.16f}, {0.44f, 0.12f}, 0.06f), p.y - (0.24f + 0.03f * std::sin(p.x * 22))); },
           H(0x2f8fd8), 0.04f, 0.27f);
    Bar(c, {0.5f, 0.7f}, {0.5f, 0.92f}, 0.025f, H(0x333a44));
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.46f}, 0.25f); }, H(0xf2f2f2), 0.21f, 0.71f);
    // 0.46 - p.y is negative above the centre, so the red covers the upper half. Its radius is
    // 0.02 smaller than the float's, which leaves a pale rim.
    c.Fill([](V p) { return Inter(C::Circle(p, {0.5f, 0.46f}, 0.23f), 0.46f - p.y); }, H(0xe64a3c));
    Shine(c, {0.4f, 0.58f}, 0.07f, 0.035f);
}

void Hammer(C& c) {  // workshop
    Bar(c, {0.28f, 0.14f}, {0.62f, 0.62f}, 0.055f, H(0xb07a40));
    c.Part([](V p) { return C::Box(p, {0.62f, 0.68f}, {0.26f, 0.1f}, 0.03f, 35.0f); }, H(0x8e9aa6), 0.5f, 0.86f);
    Shine(c, {0.58f, 0.74f}, 0.12f, 0.025f, 35.0f);
}

void Greenhouse(C& c) {
    Deck(c);
    // A disc centred on the deck's top and cut at that height leaves a dome whose flat side rests
    // on the plate.
    c.Part([](V p) { return Inter(C::Circle(p, {0.5f, 0.16f}, 0.4f), 0.16f - p.y); }, H(0xa6e4f2, 0.95f), 0.16f, 0.56f);
    // The three ribs fan out from the middle of the dome's base. The slanted ones end about 0.397
    // from it, just inside the glass radius of 0.4, so a smaller dome needs shorter ribs.
    c.Fill([](V p) { return Union(C::Segment(p, {0.5f, 0.16f}, {0.5f, 0.55f}, 0.012f),
                                  Union(C::Segment(p, {0.5f, 0.16f}, {0.24f, 0.46f}, 0.012f), C::Segment(p, {0.5f, 0.16f}, {0.76f, 0.46f}, 0.012f))); },
           H(0x5d8fa0));
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.32f}, 0.1f); }, H(0x49b83e));
    Shine(c, {0.3f, 0.4f}, 0.06f, 0.02f, 50.0f);
    auto sun = C::StarPoints({0.8f, 0.8f}, 0.14f, 0.08f, 8);
    c.Part([=](V p) { return C::Polygon(p, sun); }, H(0xffc83d));
}

void Net(C& c) {  // net: a mesh in a hoop
    c.Part([](V p) { return C::Ring(p, {0.5f, 0.52f}, 0.36f, 0.05f); }, H(0xb07a40));
    c.Fill([](V p) {
        // Two families of diagonal lines, one along each slant. fmod folds x + y, or x - y, into
        // cells of 0.14, and the distance to the cell's middle less 0.012 is negative on a thread.
        // The added 2 keeps x - y positive, since fmod of a negative number would give a different
        // fold.
        float g = std::min(std::abs(std::fmod(p.x + p.y + 2.0f, 0.14f) - 0.07f), std::abs(std::fmod(p.x - p.y + 2.0f, 0.14f) - 0.07f)) - 0.012f;
        return Inter(g, C::Circle(p, {0.5f, 0.52f}, 0.32f));
    }, H(0xe6dcc4));
    Bar(c, {0.76f, 0.26f}, {0.92f, 0.08f}, 0.045f, H(0x8a5424));
}

void Tent(C& c) {
    Deck(c);
    Poly(c, {{0.08f, 0.16f}, {0.5f, 0.86f}, {0.92f, 0.16f}}, H(0x4aa36c));
    Poly(c, {{0.38f, 0.16f}, {0.5f, 0.48f}, {0.62f, 0.16f}}, H(0x24543a), 0.005f);
    Bar(c, {0.5f, 0.86f}, {0.5f, 0.95f}, 0.02f, H(0x8a5424), false);
}

void Pot(C& c) {  // kitchen: a pot with steam
    // The box would reach 0.56 but is cut level at 0.5. The rim painted next spans 0.475 to 0.565
    // and covers the cut.
    c.Part([](V p) { return Inter(C::Box(p, {0.5f, 0.34f}, {0.32f, 0.22f}, 0.1f), p.y - 0.5f); }, H(0x58626c), 0.12f, 0.5f);
    Block(c, {0.5f, 0.52f}, {0.36f, 0.045f}, 0.03f, H(0x8e9aa6));
    Bar(c, {0.1f, 0.42f}, {0.18f, 0.42f}, 0.03f, H(0x333a44), false);
    Bar(c, {0.82f, 0.42f}, {0.9f, 0.42f}, 0.03f, H(0x333a44), false);
    // The segment's x depends on the height of the point being tested, with the same shift at both
    // ends. Each height thus sees the straight segment moved sideways by up to 0.03, and together
    // they make a wavy plume.
    for (float x : {0.36f, 0.5f, 0.64f})
        c.Fill([=](V p) { return C::Segment(p, {x + 0.03f * std::sin(p.y * 30), 0.62f}, {x + 0.03f * std::sin(p.y * 30), 0.86f}, 0.025f); },
               glm::vec4(1, 1, 1, 0.8f));
    Dot(c, {0.5f, 0.56f}, 0.03f, H(0x333a44));
}

void Medkit(C& c) {  // clinic
    // Taking a smaller box out of a larger one leaves a frame for the handle. Its foot is at 0.74,
    // exactly the top of the case, so the two have to move together.
    c.Part([](V p) { return Cut(C::Box(p, {0.5f, 0.82f}, {0.14f, 0.08f}, 0.04f), C::Box(p, {0.5f, 0.8f}, {0.08f, 0.04f})); }, H(0x8e9aa6));
    Block(c, {0.5f, 0.44f}, {0.38f, 0.3f}, 0.07f, H(0xf5f7fa));
    c.Fill([](V p) { return Union(C::Box(p, {0.5f, 0.44f}, {0.18f, 0.06f}, 0.02f), C::Box(p, {0.5f, 0.44f}, {0.06f, 0.18f}, 0.02f)); },
           H(0xe64a3c));
}

void Apartment(C& c) {
    Deck(c);
    Block(c, {0.5f, 0.52f}, {0.26f, 0.4f}, 0.03f, H(0xe8a46a));
    Windows(c, {0.37f, 0.34f}, 3, 4, {0.13f, 0.15f}, {0.04f, 0.045f}, H(0x7fc8f8));
    Block(c, {0.5f, 0.94f}, {0.28f, 0.03f}, 0.01f, H(0xa45a3a));
}

void Harpoon(C& c) {  // harpoon turret: a barbed spear on a mount
    Block(c, {0.3f, 0.2f}, {0.2f, 0.1f}, 0.04f, H(0x58626c));
    Bar(c, {0.22f, 0.3f}, {0.72f, 0.8f}, 0.035f, H(0xb07a40));
    Poly(c, {{0.66f, 0.86f}, {0.92f, 0.92f}, {0.86f, 0.66f}}, H(0xc8d2dc));
    Poly(c, {{0.6f, 0.68f}, {0.66f, 0.58f}, {0.7f, 0.72f}}, H(0xc8d2dc), 0.005f);
}

void Fence(C& c) {
    // Pales stand 0.2 apart and are 0.15 wide, and the rounding adds 0.01 on each side, so a gap
    // of 0.03 remains. The rails come afterwards in order to run across the pales.
    for (float x : {0.2f, 0.4f, 0.6f, 0.8f})
        Poly(c, {{x - 0.075f, 0.12f}, {x - 0.075f, 0.72f}, {x, 0.84f}, {x + 0.075f, 0.72f}, {x + 0.075f, 0.12f}}, H(0xc48a4a), 0.01f);
    Block(c, {0.5f, 0.34f}, {0.42f, 0.04f}, 0.015f, H(0x9c5a2b));
    Block(c, {0.5f, 0.58f}, {0.42f, 0.04f}, 0.015f, H(0x9c5a2b));
}

void Cannon(C& c) {
    c.Part([](V p) { return C::Box(p, {0.52f, 0.56f}, {0.32f, 0.12f}, 0.1f, 25.0f); }, H(0x3d4650), 0.36f, 0.78f);
    // Read as degrees counter-clockwise, the barrel's tilt of 25 puts the end of its axis at about
    // (0.81, 0.70), where this muzzle sits. Changing the barrel's centre, length or tilt means
    // moving the muzzle too.
    Dot(c, {0.8f, 0.7f}, 0.07f, H(0x1d2733));
    c.Part([](V p) { return C::Circle(p, {0.36f, 0.3f}, 0.17f); }, H(0x9c5a2b));
    Dot(c, {0.36f, 0.3f}, 0.05f, H(0x5a3418));
    Dot(c, {0.82f, 0.22f}, 0.08f, H(0x3d4650));
    Shine(c, {0.45f, 0.62f}, 0.12f, 0.025f, 25.0f);
}

void Watchtower(C& c) {
    Bar(c, {0.3f, 0.06f}, {0.4f, 0.56f}, 0.035f, H(0x9c5a2b));
    Bar(c, {0.7f, 0.06f}, {0.6f, 0.56f}, 0.035f, H(0x9c5a2b));
    Bar(c, {0.33f, 0.22f}, {0.67f, 0.4f}, 0.02f, H(0x8a5424), false);
    Bar(c, {0.67f, 0.22f}, {0.33f, 0.4f}, 0.02f, H(0x8a5424), false);
    Block(c, {0.5f, 0.62f}, {0.22f, 0.08f}, 0.02f, H(0xc48a4a));
    Poly(c, {{0.22f, 0.74f}, {0.5f, 0.94f}, {0.78f, 0.74f}}, H(0xe0554f));
}

void SteelWall(C& c) {
    Block(c, {0.5f, 0.46f}, {0.42f, 0.32f}, 0.04f, H(0x8e9aa6));
    c.Fill([](V p) {
        // Negative inside a course of plates: each course is 0.21 high and all but 0.01 at either
        // edge counts, so neighbouring courses are parted by a joint of 0.02.
        float rows = std::abs(std::fmod(p.y + 1.0f, 0.21f) - 0.105f) - 0.095f;
        // Number of the course, used below to shift odd courses by 0.12, half a plate, so that
        // upright joints do not line up. At y = 0.46 it is floor(1.46 / 0.21) = 6, not shifted; at
        // y = 0.5 it is 7, shifted.
        float row = std::floor((p.y + 1.0f) / 0.21f);
        float cols = std::abs(std::fmod(p.x + 1.0f + (std::fmod(row, 2.0f) ? 0.12f : 0.0f), 0.24f) - 0.12f) - 0.11f;
        // Inter(rows, cols) is the inside of a plate. Negating it selects everything else, the
        // joints, and the box keeps them inside the wall's border.
        return Inter(-Inter(rows, cols), C::Box(p, {0.5f, 0.46f}, {0.38f, 0.28f}));
    }, H(0x58626c));
    for (V d : {V(0.2f, 0.7f), V(0.8f, 0.7f), V(0.2f, 0.22f), V(0.8f, 0.22f)}) Dot(c, d, 0.025f, H(0xdfe6ec));
}

void Lighthouse(C& c) {
    Poly(c, {{0.32f, 0.08f}, {0.4f, 0.62f}, {0.6f, 0.62f}, {0.68f, 0.08f}}, H(0xf5f7fa));
    // The outline repeats the tower's points without the rounding, so the red stops 0.015 short of
    // the edge. The bands are 0.1 high every 0.22: they fall at 0.16 to 0.26 and 0.38 to 0.48,
    // with a sliver from 0.60 to the top at 0.62. Change the points in both places.
    c.Fill([](V p) { return Inter(C::Polygon(p, {{0.32f, 0.08f}, {0.4f, 0.62f}, {0.6f, 0.62f}, {0.68f, 0.08f}}),
                                  std::abs(std::fmod(p.y + 1.0f, 0.22f) - 0.11f) - 0.05f); },
           H(0xe64a3c));
    Block(c, {0.5f, 0.7f}, {0.12f, 0.08f}, 0.02f, H(0xffd54a));
    Poly(c, {{0.34f, 0.78f}, {0.5f, 0.94f}, {0.66f, 0.78f}}, H(0x3d4650));
    // The beams start at x = 0.62 and 0.38, the two sides of the lamp room, and mirror each other
    // about 0.5.
    c.Fill([](V p) { return C::Polygon(p, {{0.62f, 0.7f}, {0.98f, 0.86f}, {0.98f, 0.54f}}); }, H(0xfff3a0, 0.6f));
    c.Fill([](V p) { return C::Polygon(p, {{0.38f, 0.7f}, {0.02f, 0.86f}, {0.02f, 0.54f}}); }, H(0xfff3a0, 0.6f));
}

void Beaker(C& c) {  // research lab: a round flask over a burner
    Bar(c, {0.42f, 0.9f}, {0.58f, 0.9f}, 0.03f, H(0xa9c6d8));
    // Bulb and neck go into one shape, so they are painted as a single silhouette with no edge
    // where they meet.
    c.Part([](V p) { return Union(C::Circle(p, {0.5f, 0.42f}, 0.27f), C::Box(p, {0.5f, 0.74f}, {0.08f, 0.16f})); }, H(0xdff3ff), 0.15f, 0.9f);
    // The liquid is a disc 0.04 smaller than the bulb, cut level at 0.46; the gap reads as the
    // thickness of the glass. The bubbles must follow it to be seen.
    c.Fill([](V p) { return Inter(C::Circle(p, {0.5f, 0.42f}, 0.23f), p.y - 0.46f); }, H(0xa45ee0));
    Dot(c, {0.44f, 0.36f}, 0.035f, glm::vec4(1, 1, 1, 0.8f));
    Dot(c, {0.56f, 0.28f}, 0.025f, glm::vec4(1, 1, 1, 0.8f));
    Shine(c, {0.38f, 0.54f}, 0.05f, 0.025f, 40.0f);
}

void Market(C& c) {  // trading post: a stall with a striped awning
    Deck(c);
    Block(c, {0.5f, 0.34f}, {0.34f, 0.16f}, 0.02f, H(0xc48a4a));
    Dot(c, {0.36f, 0.44f}, 0.06f, H(0xf6c028));
    Dot(c, {0.5f, 0.44f}, 0.06f, H(0xe64a3c));
    Dot(c, {0.64f, 0.44f}, 0.06f, H(0x6cd44f));
    c.Part([](V p) { return C::Box(p, {0.5f, 0.72f}, {0.42f, 0.1f}, 0.03f); }, H(0xf5f7fa), 0.62f, 0.82f);
    // Red stripes 0.1 wide with equal gaps, centred on x = 0.1, 0.3, 0.5, 0.7 and 0.9. The
    // clipping box runs from 0.1 to 0.9, so the first and last are half as wide.
    c.Fill([](V p) { return Inter(C::Box(p, {0.5f, 0.72f}, {0.4f, 0.08f}), std::abs(std::fmod(p.x + 1.0f, 0.2f) - 0.1f) - 0.05f); }, H(0xe64a3c));
    Bar(c, {0.14f, 0.62f}, {0.14f, 0.2f}, 0.02f, H(0x8a5424), false);
    Bar(c, {0.86f, 0.62f}, {0.86f, 0.2f}, 0.02f, H(0x8a5424), false);
}

void Furnace(C& c) {  // smelter
    Block(c, {0.5f, 0.4f}, {0.34f, 0.3f}, 0.06f, H(0x9a6b52));
    // The box is as wide as the circle and its top lies on the circle's centre line, which gives
    // an arch with straight sides. The flame comes next so that it shows in the opening.
    c.Part([](V p) { return Union(C::Circle(p, {0.5f, 0.34f}, 0.16f), C::Box(p, {0.5f, 0.24f}, {0.16f, 0.1f})); }, H(0x2a1c14));
    Poly(c, {{0.4f, 0.2f}, {0.46f, 0.38f}, {0.5f, 0.3f}, {0.55f, 0.42f}, {0.6f, 0.2f}}, H(0xff8a2a), 0.01f);
    Block(c, {0.72f, 0.8f}, {0.07f, 0.12f}, 0.01f, H(0x6e4a38));
    Dot(c, {0.8f, 0.95f}, 0.04f, H(0xc8c8c8, 0.8f));
}

void Turbine(C& c) {  // wind turbine
    Poly(c, {{0.46f, 0.06f}, {0.485f, 0.56f}, {0.515f, 0.56f}, {0.54f, 0.06f}}, H(0xdfe6ec), 0.01f);
    for (int i = 0; i < 3; ++i) {
        float a = kPi / 2 + i * 2 * kPi / 3;
        // d points along the blade and n is d turned a quarter to the left; d must be declared
        // first because n reads it. For the blade that points up, d is (0, 1) and n is (-1, 0),
        // giving corners (0.46, 0.60), (0.48, 0.98), (0.55, 0.96) and (0.53, 0.60). The uneven
        // widths make the blades lean the same way round.
        V d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        V base(0.5f, 0.6f);
        c.Part([=](V p) { return C::Polygon(p, {base + n * 0.04f, base + d * 0.38f + n * 0.02f, base + d * 0.36f - n * 0.05f, base - n * 0.03f}); },
               H(0xf5f7fa));
    }
    // Comes last to cover the blade roots, which reach 0.04 and 0.03 to either side of the hub's
    // centre.
    Dot(c, {0.5f, 0.6f}, 0.055f, H(0x58626c));
}

void FuelDrop(C& c) {  // biofuel: a green drop with a leaf
    // The triangle's base corners lie 0.22 from the drop's middle at y = 0.48, where the circle is
    // still about 0.24 wide on each side. They stay inside it and do not stick out as points.
    c.Part([](V p) { return Union(C::Circle(p, {0.46f, 0.38f}, 0.26f), C::Polygon(p, {{0.24f, 0.48f}, {0.46f, 0.94f}, {0.68f, 0.48f}})); },
           H(0x3cb84a), 0.12f, 0.94f);
    c.Part([](V p) { return C::Ellipse(p, {0.76f, 0.3f}, 0.14f, 0.07f, 35.0f); }, H(0x8fe05a));
    Shine(c, {0.36f, 0.46f}, 0.05f, 0.1f, 0.0f);
}

void Chip(C& c) {  // electronics workshop: a chip with legs
    // The bars cross the whole icon in both directions, and the body painted afterwards covers
    // them from 0.2 to 0.8. What is left at the rims are four legs on each side.
    for (int i = 0; i < 4; ++i) {
        float t = 0.29f + i * 0.14f;
        Bar(c, {t, 0.06f}, {t, 0.94f}, 0.022f, H(0xc8d2dc), false);
        Bar(c, {0.06f, t}, {0.94f, t}, 0.022f, H(0xc8d2dc), false);
    }
    Block(c, {0.5f, 0.5f}, {0.3f, 0.3f}, 0.05f, H(0x2d3640));
    Block(c, {0.5f, 0.5f}, {0.13f, 0.13f}, 0.02f, H(0x46c7e0));
}

void CastleTower(C& c) {  // the central tower
    Deck(c);
    c.Part([](V p) {
        float body = C::Box(p, {0.5f, 0.5f}, {0.24f, 0.38f}, 0.01f);
        // Notches 0.07 wide repeat every 0.16, limited to heights above 0.8. Within the body they
        // fall at x = 0.325 to 0.395, 0.485 to 0.555 and 0.645 to 0.715, and the stone left
        // between them forms the battlements.
        float gaps = Inter(std::abs(std::fmod(p.x + 1.0f, 0.16f) - 0.08f) - 0.035f, 0.8f - p.y);
        return Cut(body, gaps);
    }, H(0xc9ced6), 0.12f, 0.88f);
    Block(c, {0.5f, 0.36f}, {0.07f, 0.1f}, 0.06f, H(0x6b4423));
    Block(c, {0.5f, 0.62f}, {0.05f, 0.06f}, 0.03f, H(0x7fc8f8));
    Poly(c, {{0.5f, 0.88f}, {0.5f, 1.0f}, {0.66f, 0.95f}}, H(0xe0554f), 0.005f);
}

void Mixer(C& c) {  // concrete mixer: a tilted drum on a stand
    Bar(c, {0.24f, 0.08f}, {0.36f, 0.42f}, 0.03f, H(0x58626c));
    Bar(c, {0.76f, 0.08f}, {0.64f, 0.42f}, 0.03f, H(0x58626c));
    c.Part([](V p) { return C::Ellipse(p, {0.5f, 0.56f}, 0.34f, 0.24f, 20.0f); }, H(0xf2a23a), 0.3f, 0.82f);
    // x - 0.36 * y is constant along lines that lean right as they rise, so the stripes are
    // slanted. The ellipse is 0.02 smaller than the drum on both axes, which keeps them off its
    // edge.
    c.Fill([](V p) { return Inter(C::Ellipse(p, {0.5f, 0.56f}, 0.32f, 0.22f, 20.0f), std::abs(std::fmod(p.x - 0.36f * p.y + 1.0f, 0.16f) - 0.08f) - 0.025f); },
           H(0xc0761c));
    c.Part([](V p) { return C::Ellipse(p, {0.82f, 0.7f}, 0.06f, 0.12f, 20.0f); }, H(0x6b7680));
}

void Core(C& c) {  // core assembler / power core: a glowing orb in orbits
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.3f); }, H(0x7af0ff, 0.35f));
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.17f); }, H(0x38d8f0));
    // Taking the absolute value of a filled shape's distance and subtracting 0.02 keeps only a
    // thin band along its outline. The orbits follow the orb and so pass in front of it.
    c.Part([](V p) { return std::abs(C::Ellipse(p, {0.5f, 0.5f}, 0.4f, 0.14f, 30.0f)) - 0.02f; }, H(0xf6c028));
    c.Part([](V p) { return std::abs(C::Ellipse(p, {0.5f, 0.5f}, 0.4f, 0.14f, -30.0f)) - 0.02f; }, H(0xf6c028));
    Shine(c, {0.45f, 0.56f}, 0.05f, 0.03f);
}

void Sailboat(C& c) {  // harbour for voyages
    // The same wave as in Ship: the surface moves between 0.125 and 0.175, below the box top at
    // 0.18. The hull is painted next and hides the water behind it.
    c.Part([](V p) { return Inter(C::Box(p, {0.5f, 0.1f}, {0.46f, 0.08f}, 0.04f), p.y - (0.15f + 0.025f * std::sin(p.x * 24))); },
           H(0x2f8fd8), 0.02f, 0.18f);
    Poly(c, {{0.14f, 0.3f}, {0.86f, 0.3f}, {0.74f, 0.16f}, {0.26f, 0.16f}}, H(0x9c5a2b));
    Bar(c, {0.5f, 0.3f}, {0.5f, 0.92f}, 0.02f, H(0x6b4423), false);
    Poly(c, {{0.53f, 0.36f}, {0.53f, 0.9f}, {0.84f, 0.36f}}, H(0xf5f7fa));
    Poly(c, {{0.47f, 0.4f}, {0.47f, 0.78f}, {0.24f, 0.4f}}, H(0xffd54a));
}

void Submarine(C& c) {
    c.Part([](V p) { return C::Ellipse(p, {0.48f, 0.42f}, 0.38f, 0.17f); }, H(0xf6c028), 0.25f, 0.59f);
    Block(c, {0.44f, 0.62f}, {0.1f, 0.07f}, 0.03f, H(0xe0a21a));
    Bar(c, {0.48f, 0.68f}, {0.48f, 0.8f}, 0.015f, H(0x58626c), false);
    Bar(c, {0.48f, 0.8f}, {0.58f, 0.8f}, 0.015f, H(0x58626c), false);
    // The frame has to come before the glass: the smaller disc on top leaves 0.015 of the larger
    // one showing as a ring.
    for (float x : {0.3f, 0.46f, 0.62f}) {
        Dot(c, {x, 0.44f}, 0.05f, H(0x58626c));
        Dot(c, {x, 0.44f}, 0.035f, H(0x7fc8f8));
    }
    Poly(c, {{0.86f, 0.42f}, {0.96f, 0.56f}, {0.96f, 0.28f}}, H(0xe0a21a));
    for (V d : {V(0.18f, 0.74f), V(0.12f, 0.86f)}) Dot(c, d, 0.035f, glm::vec4(1, 1, 1, 0.7f));
}

void Ship(C& c) {  // the great ship dock
    c.Part([](V p) { return Inter(C::Box(p, {0.5f, 0.1f}, {0.46f, 0.08f}, 0.04f), p.y - (0.15f + 0.025f * std::sin(p.x * 24))); },
           H(0x2f8fd8), 0.02f, 0.18f);
    Poly(c, {{0.06f, 0.42f}, {0.94f, 0.42f}, {0.82f, 0.16f}, {0.14f, 0.16f}}, H(0x3d4650));
    c.Fill([](V p) { return C::Box(p, {0.5f, 0.22f}, {0.34f, 0.03f}); }, H(0xe64a3c));
    Block(c, {0.42f, 0.52f}, {0.26f, 0.09f}, 0.02f, H(0xf5f7fa));
    // One row only, so the vertical step is not used and can be zero. The five panes run from x =
    // 0.24 to 0.60, inside the cabin's 0.16 to 0.68.
    Windows(c, {0.24f, 0.52f}, 5, 1, {0.09f, 0.0f}, {0.025f, 0.03f}, H(0x7fc8f8));
    Block(c, {0.62f, 0.72f}, {0.07f, 0.12f}, 0.02f, H(0xe64a3c));
    Dot(c, {0.7f, 0.92f}, 0.05f, H(0xc8c8c8, 0.8f));
}

void Flower(C& c) {  // flower bed
    Block(c, {0.5f, 0.18f}, {0.38f, 0.1f}, 0.04f, H(0x9c5a2b));
    Bar(c, {0.5f, 0.26f}, {0.5f, 0.5f}, 0.025f, H(0x3f9a3a));
    // Five petals 72 degrees apart, the first pointing up. Neighbouring centres are about 0.176
    // apart, less than twice the petal radius, so the petals overlap. The yellow centre follows
    // and covers their inner ends.
    for (int i = 0; i < 5; ++i) {
        float a = kPi / 2 + i * 2 * kPi / 5;
        V at = V(0.5f, 0.64f) + 0.15f * V(std::cos(a), std::sin(a));
        c.Part([=](V p) { return C::Circle(p, at, 0.1f); }, H(0xff7eb6));
    }
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.64f}, 0.08f); }, H(0xffd54a));
    c.Part([](V p) { return C::Ellipse(p, {0.3f, 0.36f}, 0.1f, 0.05f, 30.0f); }, H(0x6cd44f));
}

void DisplayCase(C& c) {  // fish display stand: a trophy fish on a plaque
    Block(c, {0.5f, 0.14f}, {0.3f, 0.06f}, 0.02f, H(0x9c5a2b));
    Bar(c, {0.5f, 0.2f}, {0.5f, 0.34f}, 0.04f, H(0x8a5424));
    Block(c, {0.5f, 0.58f}, {0.4f, 0.26f}, 0.06f, H(0x6b4423));
    c.Part([](V p) { return Union(C::Ellipse(p, {0.46f, 0.58f}, 0.22f, 0.11f), C::Polygon(p, {{0.64f, 0.58f}, {0.8f, 0.7f}, {0.8f, 0.46f}})); },
           H(0x45aff5));
    Dot(c, {0.32f, 0.6f}, 0.025f, H(0x1d2733));
    auto star = C::StarPoints({0.78f, 0.86f}, 0.1f, 0.045f, 5);
    c.Part([=](V p) { return C::Polygon(p, star); }, H(0xffc83d));
}

void Lanterns(C& c) {  // string lights
    // The cord is a parabola with its lowest point, 0.56, in the middle, rising to about 0.75 at
    // the ends. The second term limits it to x = 0.04 to 0.96.
    c.Fill([](V p) { return Inter(std::abs(p.y - (0.56f + 0.9f * (p.x - 0.5f) * (p.x - 0.5f))) - 0.012f, std::abs(p.x - 0.5f) - 0.46f); }, H(0x333a44));
    const uint32_t cols[4] = {0xe64a3c, 0xffc83d, 0x3cc46e, 0x46a3f0};
    for (int i = 0; i < 4; ++i) {
        float x = 0.17f + i * 0.22f;
        // Repeats the cord's formula, lowered by 0.06, so each lamp hangs from the cord at its own
        // x; the two formulas must stay alike. The first lamp has x = 0.17, where the cord is at
        // 0.658, so y is 0.598 and its cap reaches up to 0.653, touching the cord.
        float y = 0.56f + 0.9f * (x - 0.5f) * (x - 0.5f) - 0.06f;
        c.Fill([=](V p) { return C::Circle(p, {x, y - 0.08f}, 0.14f); }, H(cols[i], 0.25f));
        c.Part([=](V p) { return C::Ellipse(p, {x, y - 0.08f}, 0.08f, 0.1f); }, H(cols[i]));
        c.Fill([=](V p) { return C::Box(p, {x, y + 0.03f}, {0.04f, 0.025f}); }, H(0x58626c));
    }
}

void Statue(C& c) {  // captain's statue: a bust in a cap on a plinth
    Block(c, {0.5f, 0.16f}, {0.3f, 0.1f}, 0.02f, H(0xb8bec6));
    // The shoulders are the upper half of a disc, cut at 0.26, the top of the plinth, so that they
    // stand flat on it.
    c.Part([](V p) { return Inter(C::Circle(p, {0.5f, 0.26f}, 0.3f), 0.26f - p.y); }, H(0xd9dde2));
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.58f}, 0.16f); }, H(0xd9dde2));
    c.Part([](V p) { return Union(C::Box(p, {0.5f, 0.74f}, {0.18f, 0.06f}, 0.04f), C::Box(p, {0.5f, 0.68f}, {0.22f, 0.025f}, 0.02f)); },
           H(0x2d3a5a));
    Dot(c, {0.5f, 0.75f}, 0.03f, H(0xffc83d));
}

void SkyGarden(C& c) {  // a floating island with a tree
    // The rock is the part of the disc below 0.44. The slab from 0.42 to 0.50 overlaps the cut and
    // widens it into a ledge for the grass.
    c.Part([](V p) { return Union(Inter(C::Circle(p, {0.5f, 0.5f}, 0.36f), p.y - 0.44f), C::Box(p, {0.5f, 0.46f}, {0.38f, 0.04f}, 0.03f)); },
           H(0x9c6a3a), 0.14f, 0.5f);
    c.Fill([](V p) { return C::Box(p, {0.5f, 0.48f}, {0.38f, 0.03f}, 0.03f); }, H(0x59c23d));
    Bar(c, {0.5f, 0.5f}, {0.5f, 0.68f}, 0.03f, H(0x8a5424));
    c.Part([](V p) { return Union(C::Circle(p, {0.5f, 0.76f}, 0.15f), Union(C::Circle(p, {0.36f, 0.7f}, 0.1f), C::Circle(p, {0.64f, 0.7f}, 0.1f))); },
           H(0x3cb84a), 0.6f, 0.91f);
    for (V d : {V(0.12f, 0.84f), V(0.88f, 0.6f)}) c.Fill([=](V p) { return C::Ellipse(p, d, 0.09f, 0.04f); }, glm::vec4(1, 1, 1, 0.85f));
}

// --- Rods --------------------------------------------------------------------------------

struct RodLook {
    // The table fills these records by position, and the four colours have the same type, so
    // reordering them would still compile but swap the colours of the rods.
    uint32_t pole, grip, reel, line;
    bool notches;     // bamboo joints
    // Chooses what hangs at the end of the line, and the value 4 also thickens the pole. Any value
    // without its own branch in PaintRod ends up with the plain red float.
    int ornament;     // 0 none, 1 glow, 2 star, 3 coin, 4 heavy
};

// The pole runs from the lower left to its tip at (0.86, 0.9), and the line drops straight down
// from there, so the tip, the line and the ornaments share x = 0.86. The grip and the reel come
// after the pole and lie over its lower part.
void PaintRod(C& c, const RodLook& r) {
    const float thick = r.ornament == 4 ? 0.045f : 0.03f;
    Bar(c, {0.14f, 0.1f}, {0.86f, 0.9f}, thick, H(r.pole));
    if (r.notches)
        for (float t : {0.35f, 0.55f, 0.75f}) {
            // t is the fraction of the way up the pole: 0.35 gives (0.392, 0.38). The vector is
            // the pole's end minus its start and must follow any change to them. The mark's own
            // direction is almost at right angles to the pole, so it reads as a joint.
            V at = V(0.14f, 0.1f) + t * V(0.72f, 0.8f);
            c.Fill([=](V p) { return C::Segment(p, at + V(-0.04f, 0.035f), at + V(0.04f, -0.035f), 0.012f); }, H(0x7a5a22));
        }
    Bar(c, {0.1f, 0.06f}, {0.3f, 0.28f}, thick + 0.02f, H(r.grip));
    c.Part([](V p) { return C::Circle(p, {0.42f, 0.3f}, 0.09f); }, H(r.reel));
    Dot(c, {0.42f, 0.3f}, 0.03f, H(0x2d3640));
    const glm::vec4 line = H(r.line, r.ornament == 1 || r.ornament == 2 ? 1.0f : 0.85f);
    c.Fill([](V p) { return C::Segment(p, {0.86f, 0.9f}, {0.86f, 0.44f}, 0.01f); }, line);
    // The halo must come before the ornament, otherwise it would tint it.
    if (r.ornament == 1 || r.ornament == 2) c.Fill([](V p) { return C::Circle(p, {0.86f, 0.4f}, 0.11f); }, H(r.line, 0.35f));
    // Value 1 has no branch in this chain: after the halo above, it falls through to the last else
    // and gets the same float as value 0.
    if (r.ornament == 2) {
        auto star = C::StarPoints({0.86f, 0.38f}, 0.1f, 0.045f, 5);
        c.Part([=](V p) { return C::Polygon(p, star); }, H(0xfff1a0));
    } else if (r.ornament == 3) {
        c.Part([](V p) { return C::Circle(p, {0.86f, 0.36f}, 0.09f); }, H(0xf6c028));
        c.Fill([](V p) { return C::Box(p, {0.86f, 0.36f}, {0.03f, 0.03f}); }, H(0xa8700c));
    } else if (r.ornament == 4) {
        c.Part([](V p) { return C::Polygon(p, {{0.8f, 0.44f}, {0.92f, 0.44f}, {0.86f, 0.26f}}); }, H(0x58626c));
    } else {
        c.Part([](V p) { return Union(C::Circle(p, {0.86f, 0.4f}, 0.055f), C::Segment(p, {0.86f, 0.36f}, {0.86f, 0.46f}, 0.02f)); }, H(0xe64a3c));
    }
}

// --- Fish ----------------------------------------------------------------------------------

struct FishLook {
    // Filled by position, like RodLook. A squid, mark 6, uses only body and fin: belly, length and
    // height have no effect on it, because its shape is fixed in PaintFish.
    uint32_t body, belly, fin;
    float length, height;  // half extents of the body
    int mark;              // 0 none, 1 stripes, 2 spots, 3 sword, 4 lamp, 5 spikes, 6 tentacles, 7 ribbon, 8 flat
};

// The fish faces left. Tail, fins, spikes, sword and lamp stalk are painted before the body, with
// their roots inside or on its outline, so the body hides the joins. Markings and the eye come
// after the body. A squid takes its own path and returns early.
void PaintFish(C& c, const FishLook& f) {
    const V ctr(0.46f, 0.5f);
    const float L = f.length, Ht = f.height;
    if (f.mark == 6) {  // squid: a mantle up, tentacles down
        c.Part([](V p) { return Union(C::Ellipse(p, {0.5f, 0.6f}, 0.18f, 0.3f), C::Polygon(p, {{0.26f, 0.86f}, {0.5f, 0.98f}, {0.74f, 0.86f}})); },
               H(f.body), 0.3f, 0.98f);
        // The sine here takes the tentacle's own x, not the tested point, so each one is straight
        // but ends with a different offset: the one at 0.36 goes about 0.058 to the right, the one
        // at 0.45 about 0.045 to the left.
        for (float x : {0.36f, 0.45f, 0.55f, 0.64f})
            c.Part([=](V p) { return C::Segment(p, {x, 0.34f}, {x + 0.06f * std::sin(x * 40), 0.06f}, 0.03f); }, H(f.fin));
        Dot(c, {0.44f, 0.5f}, 0.04f, glm::vec4(1.0f));
        Dot(c, {0.56f, 0.5f}, 0.04f, glm::vec4(1.0f));
        Dot(c, {0.44f, 0.5f}, 0.02f, H(0x1d2733));
        Dot(c, {0.56f, 0.5f}, 0.02f, H(0x1d2733));
        return;
    }
    // The tail starts 0.04 inside the body's right end, so no gap opens between them, and it
    // extends 0.2 further. With a length of 0.38 its points reach x = 1.0, so a longer body would
    // push it out of the unit square.
    const float tailX = ctr.x + L - 0.04f;
    // The third point sits at 0.14, short of the two tips at 0.2, which makes the fork. The tips
    // spread with the body's height: a height of 0.1 gives 0.13 above and below the middle.
    c.Part([=](V p) { return C::Polygon(p, {{tailX, 0.5f}, {tailX + 0.2f, 0.5f + Ht * 0.9f + 0.04f}, {tailX + 0.14f, 0.5f}, {tailX + 0.2f, 0.5f - Ht * 0.9f - 0.04f}}) - 0.01f; },
           H(f.fin));
    c.Part([=](V p) { return C::Polygon(p, {{ctr.x - 0.08f, 0.5f + Ht - 0.03f}, {ctr.x + 0.04f, 0.5f + Ht + 0.12f}, {ctr.x + 0.14f, 0.5f + Ht - 0.04f}}) - 0.01f; },
           H(f.fin));
    if (f.mark == 5)
        for (int i = 0; i < 10; ++i) {
            float a = i * kPi * 2 / 10;
            V d(std::cos(a), std::sin(a));
            // The foot of each spike lies at 95 percent of the way to the body's edge, so the body
            // covers it and the spike seems to grow from the skin. The ten spikes are 36 degrees
            // apart.
            V base = ctr + V(d.x * L, d.y * Ht) * 0.95f;
            c.Part([=](V p) { return C::Segment(p, base, base + d * 0.08f, 0.015f); }, H(f.fin));
        }
    // The blade reaches from 0.02 inside the snout to x = 0, whatever the body's length, so a
    // shorter fish gets a longer sword.
    if (f.mark == 3) Poly(c, {{ctr.x - L + 0.02f, 0.53f}, {0.0f, 0.5f}, {ctr.x - L + 0.02f, 0.47f}}, H(f.fin), 0.005f);
    if (f.mark == 4) {
        // The stalk begins exactly on the body's outline, since 0.6 squared plus 0.8 squared is 1,
        // and ends up in front of the snout. For a length of 0.24 and a height of 0.15 it runs
        // from (0.316, 0.62) to (0.18, 0.79).
        Bar(c, {ctr.x - L * 0.6f, 0.5f + Ht * 0.8f}, {ctr.x - L - 0.04f, 0.5f + Ht + 0.14f}, 0.012f, H(f.fin), false);
        c.Fill([=](V p) { return C::Circle(p, {ctr.x - L - 0.05f, 0.5f + Ht + 0.16f}, 0.09f); }, H(0xfff3a0, 0.4f));
        Dot(c, {ctr.x - L - 0.05f, 0.5f + Ht + 0.16f}, 0.045f, H(0xfff3a0));
    }
    c.Part([=](V p) { return C::Ellipse(p, ctr, L, Ht); }, H(f.body), 0.5f - Ht, 0.5f + Ht);
    c.Fill([=](V p) { return Inter(C::Ellipse(p, ctr + V(0.02f, -0.02f), L * 0.86f, Ht * 0.7f), 0.5f - Ht * 0.1f - p.y); }, H(f.belly, 0.9f));
    // Stripes 0.028 wide, one every 0.1, in an ellipse a tenth smaller than the body so they keep
    // clear of its edge. The last term is negative above 0.5 and limits them to the back.
    if (f.mark == 1)
        c.Fill([=](V p) { return Inter(C::Ellipse(p, ctr, L * 0.9f, Ht * 0.9f), Inter(std::abs(std::fmod(p.x + 1.0f, 0.1f) - 0.05f) - 0.014f, 0.5f - p.y)); },
               H(0x1d3a5a, 0.6f));
    // These offsets do not scale with the body. The furthest spot is 0.18 from the centre, so a
    // spotted fish has to be clearly longer than that or the spot would float beside it.
    if (f.mark == 2)
        for (V d : {V(-0.05f, 0.06f), V(0.08f, 0.08f), V(0.18f, 0.03f), V(0.02f, 0.0f)}) Dot(c, ctr + d, 0.025f, H(f.fin, 0.9f));
    if (f.mark == 7)
        c.Fill([=](V p) { return C::Box(p, {ctr.x, 0.5f + Ht * 0.9f}, {L * 0.9f, 0.035f}); }, H(0xe64a3c));
    // The eye scales with the body but is given a least size so that thin fish keep a visible one:
    // a height of 0.08 gives 0.0176, which is raised to 0.035, while 0.22 gives 0.0484 and is
    // kept. The pupil is set slightly to the left, the way the fish looks.
    const V eye = ctr + V(-L * 0.62f, Ht * 0.25f);
    Dot(c, eye, std::max(0.035f, Ht * 0.22f), glm::vec4(1.0f));
    Dot(c, eye - V(0.008f, 0), std::max(0.018f, Ht * 0.11f), H(0x1d2733));
    Shine(c, ctr + V(-L * 0.2f, Ht * 0.5f), L * 0.3f, 0.025f, 0.0f);
}

// --- Items, baits, relics, research and upgrades -------------------------------------------------

void Ingot(C& c) {
    Poly(c, {{0.1f, 0.3f}, {0.9f, 0.3f}, {0.76f, 0.62f}, {0.24f, 0.62f}}, H(0xa9b4c0));
    Poly(c, {{0.24f, 0.62f}, {0.76f, 0.62f}, {0.7f, 0.7f}, {0.3f, 0.7f}}, H(0xdfe6ec), 0.005f);
    Shine(c, {0.4f, 0.5f}, 0.14f, 0.025f, 0.0f);
}
void Coral(C& c) {
    Block(c, {0.5f, 0.14f}, {0.3f, 0.06f}, 0.05f, H(0xc8b89a));
    // Each pair is the start and end of a branch, and the side branches start on or near an
    // earlier one, so they join up. The range-for keeps the temporary vector alive until the loop
    // ends.
    for (auto [a, b] : std::vector<std::pair<V, V>>{{{0.5f, 0.18f}, {0.5f, 0.86f}}, {{0.5f, 0.4f}, {0.24f, 0.72f}}, {{0.5f, 0.5f}, {0.78f, 0.78f}},
                                                    {{0.3f, 0.62f}, {0.18f, 0.86f}}, {{0.68f, 0.64f}, {0.86f, 0.6f}}})
        Bar(c, a, b, 0.06f, H(0xff7f6a));
}
void Brick(C& c) {  // coral concrete
    Block(c, {0.5f, 0.3f}, {0.4f, 0.14f}, 0.03f, H(0xc0c4c8));
    Block(c, {0.5f, 0.62f}, {0.3f, 0.14f}, 0.03f, H(0xd0d4d8));
    for (V d : {V(0.3f, 0.3f), V(0.62f, 0.26f), V(0.44f, 0.64f), V(0.66f, 0.6f)}) Dot(c, d, 0.03f, H(0xff7f6a));
}
void Battery(C& c) {  // fuel cell
    Block(c, {0.5f, 0.46f}, {0.22f, 0.34f}, 0.06f, H(0x3cb84a));
    Block(c, {0.5f, 0.86f}, {0.09f, 0.05f}, 0.02f, H(0x8e9aa6));
    // The six points walk round the bolt's outline in order. Their order matters, as a polygon
    // that crosses itself would not show this zigzag.
    Poly(c, {{0.54f, 0.7f}, {0.38f, 0.44f}, {0.5f, 0.44f}, {0.46f, 0.22f}, {0.62f, 0.5f}, {0.5f, 0.5f}}, H(0xffe14a), 0.005f);
}
void Circuit(C& c) {
    Block(c, {0.5f, 0.5f}, {0.38f, 0.3f}, 0.04f, H(0x2e9e5a));
    for (auto [a, b] : std::vector<std::pair<V, V>>{{{0.2f, 0.36f}, {0.44f, 0.36f}}, {{0.44f, 0.36f}, {0.56f, 0.6f}}, {{0.56f, 0.6f}, {0.8f, 0.6f}},
                                                    {{0.24f, 0.66f}, {0.4f, 0.66f}}})
        Bar(c, a, b, 0.015f, H(0xf6c028), false);
    Block(c, {0.68f, 0.36f}, {0.08f, 0.08f}, 0.01f, H(0x2d3640));
    for (V d : {V(0.2f, 0.36f), V(0.8f, 0.6f), V(0.24f, 0.66f)}) Dot(c, d, 0.03f, H(0xf6c028));
}
void Can(C& c) {  // energy can
    Block(c, {0.5f, 0.46f}, {0.2f, 0.32f}, 0.05f, H(0xe64a3c));
    c.Fill([](V p) { return C::Box(p, {0.5f, 0.46f}, {0.2f, 0.08f}); }, H(0xf5f7fa));
    Poly(c, {{0.54f, 0.54f}, {0.44f, 0.44f}, {0.52f, 0.44f}, {0.46f, 0.36f}, {0.58f, 0.48f}, {0.5f, 0.48f}}, H(0xffc83d), 0.004f);
    Block(c, {0.5f, 0.8f}, {0.16f, 0.03f}, 0.02f, H(0xc8d2dc));
}
void Hourglass(C& c) {
    Block(c, {0.5f, 0.12f}, {0.28f, 0.04f}, 0.02f, H(0x9c5a2b));
    Block(c, {0.5f, 0.88f}, {0.28f, 0.04f}, 0.02f, H(0x9c5a2b));
    // One polygon makes both bulbs, narrowing to 0.06 at the waist. The sand triangles come
    // afterwards and lie wholly inside it, one pile at the bottom and the rest above the waist.
    c.Part([](V p) { return C::Polygon(p, {{0.28f, 0.84f}, {0.72f, 0.84f}, {0.53f, 0.5f}, {0.72f, 0.16f}, {0.28f, 0.16f}, {0.47f, 0.5f}}); },
           H(0xdff3ff), 0.16f, 0.84f);
    c.Fill([](V p) { return C::Polygon(p, {{0.34f, 0.18f}, {0.66f, 0.18f}, {0.5f, 0.34f}}); }, H(0xf2c26a));
    c.Fill([](V p) { return C::Polygon(p, {{0.38f, 0.72f}, {0.62f, 0.72f}, {0.5f, 0.56f}}); }, H(0xf2c26a));
}
void Clover(C& c) {  // lucky charm
    // Each leaf's offset equals its radius, so all four discs touch the common centre and
    // neighbours overlap. The yellow dot then covers the spot where they meet.
    for (V d : {V(0, 0.14f), V(0.14f, 0), V(0, -0.14f), V(-0.14f, 0)})
        c.Part([=](V p) { return C::Circle(p, V(0.5f, 0.56f) + d, 0.14f); }, H(0x3cc46e));
    Bar(c, {0.5f, 0.5f}, {0.62f, 0.12f}, 0.03f, H(0x2e9e5a));
    Dot(c, {0.5f, 0.56f}, 0.05f, H(0xffd54a));
}
void Flare(C& c) {
    Block(c, {0.42f, 0.34f}, {0.1f, 0.24f}, 0.03f, H(0xe64a3c));
    c.Fill([](V p) { return C::Circle(p, {0.46f, 0.74f}, 0.2f); }, H(0xffb03a, 0.4f));
    Poly(c, {{0.34f, 0.6f}, {0.42f, 0.9f}, {0.48f, 0.72f}, {0.56f, 0.84f}, {0.52f, 0.6f}}, H(0xffd54a));
}
void MapIcon(C& c) {  // treasure map
    Poly(c, {{0.1f, 0.2f}, {0.36f, 0.28f}, {0.64f, 0.18f}, {0.9f, 0.26f}, {0.9f, 0.84f}, {0.64f, 0.76f}, {0.36f, 0.86f}, {0.1f, 0.78f}}, H(0xf2dfb0));
    c.Fill([](V p) { return Union(C::Segment(p, {0.36f, 0.3f}, {0.36f, 0.84f}, 0.008f), C::Segment(p, {0.64f, 0.2f}, {0.64f, 0.74f}, 0.008f)); }, H(0xc8a870));
    // Gives five dots, for t = 0, 0.2, 0.4, 0.6 and 0.8. The trail goes from (0.2, 0.36) to (0.52,
    // 0.52) and stops short of the cross, which is centred on (0.72, 0.56).
    for (float t = 0; t < 1.0f; t += 0.2f) Dot(c, V(0.2f, 0.36f) + t * V(0.4f, 0.2f), 0.018f, H(0x9c5a2b));
    c.Fill([](V p) { return Union(C::Segment(p, {0.66f, 0.5f}, {0.78f, 0.62f}, 0.022f), C::Segment(p, {0.66f, 0.62f}, {0.78f, 0.5f}, 0.022f)); }, H(0xe64a3c));
}
void Bottle(C& c) {  // message in a bottle
    c.Part([](V p) { return Union(C::Box(p, {0.46f, 0.44f}, {0.3f, 0.16f}, 0.14f, 30.0f), C::Box(p, {0.76f, 0.66f}, {0.1f, 0.05f}, 0.03f, 30.0f)); },
           H(0x7fd0c0, 0.95f), 0.2f, 0.75f);
    Block(c, {0.84f, 0.72f}, {0.05f, 0.04f}, 0.01f, H(0x9c5a2b));
    // The paper is painted over the glass, not under it, because glass with an opacity of 0.95
    // would all but hide it. It has the same tilt of 30 as the bottle.
    c.Fill([](V p) { return C::Box(p, {0.44f, 0.42f}, {0.16f, 0.06f}, 0.03f, 30.0f); }, H(0xf2dfb0));
    Shine(c, {0.4f, 0.56f}, 0.12f, 0.025f, 30.0f);
}
void Pearl(C& c) {
    c.Part([](V p) { return Inter(C::Ellipse(p, {0.5f, 0.36f}, 0.42f, 0.26f), p.y - 0.4f); }, H(0xd9b8e0), 0.1f, 0.4f);
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.2f); }, H(0xf5f0f8));
    Shine(c, {0.44f, 0.58f}, 0.06f, 0.035f);
}
void Compass(C& c) {
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.4f); }, H(0xd9a040));
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.32f); }, H(0xf5ecd6));
    c.Fill([](V p) { return C::Polygon(p, {{0.5f, 0.78f}, {0.56f, 0.5f}, {0.44f, 0.5f}}); }, H(0xe64a3c));
    c.Fill([](V p) { return C::Polygon(p, {{0.5f, 0.22f}, {0.56f, 0.5f}, {0.44f, 0.5f}}); }, H(0x3d4650));
    Dot(c, {0.5f, 0.5f}, 0.03f, H(0xd9a040));
}
void Vase(C& c) {
    c.Part([](V p) { return Union(C::Ellipse(p, {0.5f, 0.38f}, 0.26f, 0.26f), Union(C::Box(p, {0.5f, 0.72f}, {0.09f, 0.12f}), C::Box(p, {0.5f, 0.86f}, {0.16f, 0.03f}, 0.02f))); },
           H(0xf5f7fa), 0.1f, 0.9f);
    // The first term is the vase's belly drawn 0.02 smaller, so the bands follow its curve; the
    // second keeps heights 0.35 to 0.45. The next call adds a thinner band lower down.
    c.Fill([](V p) { return Inter(C::Ellipse(p, {0.5f, 0.38f}, 0.24f, 0.24f), std::abs(p.y - 0.4f) - 0.05f); }, H(0x2f6fd0));
    c.Fill([](V p) { return Inter(C::Ellipse(p, {0.5f, 0.38f}, 0.24f, 0.24f), std::abs(p.y - 0.24f) - 0.02f); }, H(0x2f6fd0));
}
void Crown(C& c) {
    Poly(c, {{0.12f, 0.24f}, {0.12f, 0.7f}, {0.3f, 0.48f}, {0.5f, 0.8f}, {0.7f, 0.48f}, {0.88f, 0.7f}, {0.88f, 0.24f}}, H(0xf6c028));
    for (V d : {V(0.12f, 0.72f), V(0.5f, 0.82f), V(0.88f, 0.72f)}) Dot(c, d, 0.05f, H(0xfff1b0));
    Dot(c, {0.5f, 0.36f}, 0.06f, H(0xe64a3c));
    Dot(c, {0.3f, 0.34f}, 0.045f, H(0x46a3f0));
    Dot(c, {0.7f, 0.34f}, 0.045f, H(0x3cc46e));
}
void Worm(C& c) {
    c.Part([](V p) {
        // Starts at 1, outside any shape in the unit square, so the first segment replaces it.
        float best = 1;
        for (int i = 0; i < 6; ++i) {
            // Each segment ends where the next begins, at the sine of (i + 1) * 1.6, so six
            // straight pieces form one unbroken body from x = 0.14 to 0.92. Taking the smallest
            // distance merges them into a single shape.
            float x0 = 0.14f + i * 0.13f, x1 = x0 + 0.13f;
            best = std::min(best, C::Segment(p, {x0, 0.5f + 0.12f * std::sin(i * 1.6f)}, {x1, 0.5f + 0.12f * std::sin((i + 1) * 1.6f)}, 0.07f));
        }
        return best;
    }, H(0xe8707a));
    Dot(c, {0.16f, 0.52f}, 0.02f, H(0x1d2733));
}
void Shrimp(C& c) {
    c.Part([](V p) { return Inter(C::Ring(p, {0.5f, 0.46f}, 0.22f, 0.11f), p.y - 0.64f); }, H(0xff8a5a));
    Poly(c, {{0.28f, 0.42f}, {0.14f, 0.56f}, {0.14f, 0.3f}}, H(0xff6a3a));
    Dot(c, {0.7f, 0.56f}, 0.03f, H(0x1d2733));
    Bar(c, {0.72f, 0.6f}, {0.9f, 0.86f}, 0.01f, H(0xd0502a), false);
}
void GlowBait(C& c) {
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.46f}, 0.36f); }, H(0x8af0a0, 0.35f));
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.46f}, 0.2f); }, H(0x5af07a));
    Bar(c, {0.5f, 0.66f}, {0.5f, 0.92f}, 0.012f, H(0x58626c), false);
    Shine(c, {0.44f, 0.54f}, 0.06f, 0.03f);
}
void GoldenLure(C& c) {
    c.Part([](V p) { return C::Ellipse(p, {0.46f, 0.5f}, 0.3f, 0.14f, 20.0f); }, H(0xf6c028));
    Poly(c, {{0.74f, 0.6f}, {0.92f, 0.76f}, {0.9f, 0.5f}}, H(0xe0a21a));
    // Keeping only the part of the ring below its own centre turns it into a hook.
    c.Part([](V p) { return Inter(C::Ring(p, {0.22f, 0.3f}, 0.08f, 0.02f), p.y - 0.3f); }, H(0xc8d2dc));
    Dot(c, {0.3f, 0.54f}, 0.03f, H(0x1d2733));
    Shine(c, {0.44f, 0.56f}, 0.1f, 0.025f, 20.0f);
}
void Pouch(C& c) {
    c.Part([](V p) { return Union(C::Circle(p, {0.5f, 0.36f}, 0.28f), C::Polygon(p, {{0.36f, 0.6f}, {0.64f, 0.6f}, {0.72f, 0.84f}, {0.28f, 0.84f}})); },
           H(0xb7874a), 0.08f, 0.84f);
    Bar(c, {0.32f, 0.62f}, {0.68f, 0.62f}, 0.025f, H(0x6b4423), false);
    c.Part([](V p) { return C::Ellipse(p, {0.5f, 0.34f}, 0.08f, 0.12f); }, H(0x6cd44f));
}
void Knot(C& c) {
    c.Part([](V p) { return Union(C::Ring(p, {0.38f, 0.56f}, 0.18f, 0.05f), C::Ring(p, {0.62f, 0.56f}, 0.18f, 0.05f)); }, H(0xd9b878));
    Bar(c, {0.3f, 0.4f}, {0.16f, 0.1f}, 0.05f, H(0xd9b878));
    Bar(c, {0.7f, 0.4f}, {0.84f, 0.1f}, 0.05f, H(0xd9b878));
}
void OldCoin(C& c) {
    // The square is cut out of the coin itself, so whatever lies behind the icon shows through the
    // hole.
    c.Part([](V p) { return Cut(C::Circle(p, {0.5f, 0.5f}, 0.38f), C::Box(p, {0.5f, 0.5f}, {0.08f, 0.08f})); }, H(0xc8803a));
    c.Fill([](V p) { return C::Ring(p, {0.5f, 0.5f}, 0.28f, 0.02f); }, H(0x8a5424));
}
void DivingBell(C& c) {
    c.Part([](V p) { return Union(Inter(C::Circle(p, {0.5f, 0.44f}, 0.34f), 0.2f - p.y), C::Box(p, {0.5f, 0.22f}, {0.36f, 0.05f}, 0.02f)); },
           H(0xd9a040), 0.16f, 0.8f);
    Dot(c, {0.5f, 0.5f}, 0.1f, H(0x2d3640));
    Dot(c, {0.5f, 0.5f}, 0.07f, H(0x7fc8f8));
    c.Part([](V p) { return C::Ring(p, {0.5f, 0.84f}, 0.06f, 0.02f); }, H(0x8e9aa6));
}
void Knife(C& c) {
    Poly(c, {{0.14f, 0.5f}, {0.6f, 0.64f}, {0.6f, 0.44f}, {0.2f, 0.44f}}, H(0xdfe6ec));
    Block(c, {0.74f, 0.54f}, {0.14f, 0.06f}, 0.03f, H(0x6b4423));
    Dot(c, {0.72f, 0.54f}, 0.015f, H(0xd9a040));
}
void Tooth(C& c) {  // shark-tooth necklace
    c.Fill([](V p) { return Inter(C::Ring(p, {0.5f, 0.7f}, 0.34f, 0.015f), p.y - 0.7f); }, H(0x6b4423));
    Poly(c, {{0.36f, 0.42f}, {0.64f, 0.42f}, {0.5f, 0.08f}}, H(0xf5f0e0));
}
void Glove(C& c) {
    c.Part([](V p) {
        float palm = C::Box(p, {0.5f, 0.4f}, {0.2f, 0.18f}, 0.08f);
        float f = 1;
        // The fingers are 0.093 apart and 0.09 wide, which leaves a hairline between them. Their
        // tips go up to 0.725, 0.775, 0.775 and 0.725, so the middle two are longer. They start at
        // 0.5, inside the palm, so the union joins up.
        for (int i = 0; i < 4; ++i) f = std::min(f, C::Segment(p, {0.36f + i * 0.093f, 0.5f}, {0.36f + i * 0.093f, 0.8f - std::abs(i - 1.5f) * 0.05f}, 0.045f));
        float thumb = C::Segment(p, {0.34f, 0.4f}, {0.18f, 0.56f}, 0.05f);
        return Union(Union(palm, f), thumb);
    }, H(0xe8a040), 0.2f, 0.84f);
    Block(c, {0.5f, 0.18f}, {0.2f, 0.06f}, 0.02f, H(0x9c5a2b));
}
void Scale(C& c) {  // merchant's balance
    Bar(c, {0.5f, 0.14f}, {0.5f, 0.8f}, 0.025f, H(0x9c6a2a));
    Block(c, {0.5f, 0.12f}, {0.2f, 0.04f}, 0.02f, H(0xd9a040));
    Bar(c, {0.16f, 0.76f}, {0.84f, 0.76f}, 0.025f, H(0xd9a040));
    for (float x : {0.2f, 0.8f}) {
        c.Fill([=](V p) { return Union(C::Segment(p, {x, 0.76f}, {x - 0.1f, 0.46f}, 0.008f), C::Segment(p, {x, 0.76f}, {x + 0.1f, 0.46f}, 0.008f)); }, H(0x6b4423));
        // The pan is the lower half of a disc, flat at 0.46. The cords come down to that height
        // 0.1 to each side, inside the pan's radius of 0.14.
        c.Part([=](V p) { return Inter(C::Circle(p, {x, 0.46f}, 0.14f), p.y - 0.46f); }, H(0xf6c028), 0.32f, 0.46f);
    }
}
void StarChart(C& c) {
    Block(c, {0.5f, 0.5f}, {0.36f, 0.3f}, 0.03f, H(0x22305a));
    for (V d : {V(0.3f, 0.34f), V(0.46f, 0.6f), V(0.64f, 0.42f), V(0.74f, 0.66f)}) {
        auto s = C::StarPoints(d, 0.06f, 0.025f, 4);
        c.Fill([=](V p) { return C::Polygon(p, s); }, H(0xfff1b0));
    }
    // Joins the four stars in the order they are listed above. The positions are written out again
    // here, so moving a star means changing both places.
    c.Fill([](V p) { return Union(C::Segment(p, {0.3f, 0.34f}, {0.46f, 0.6f}, 0.006f), Union(C::Segment(p, {0.46f, 0.6f}, {0.64f, 0.42f}, 0.006f), C::Segment(p, {0.64f, 0.42f}, {0.74f, 0.66f}, 0.006f))); },
           H(0xfff1b0, 0.6f));
    Block(c, {0.14f, 0.5f}, {0.04f, 0.34f}, 0.03f, H(0xc8a870));
}
void Bell(C& c) {
    c.Part([](V p) { return Union(Inter(C::Ellipse(p, {0.5f, 0.5f}, 0.26f, 0.36f), 0.24f - p.y), C::Box(p, {0.5f, 0.26f}, {0.36f, 0.05f}, 0.04f)); },
           H(0x7a8cb0), 0.2f, 0.86f);
    Dot(c, {0.5f, 0.16f}, 0.06f, H(0x58626c));
    Poly(c, {{0.78f, 0.9f}, {0.86f, 0.74f}, {0.82f, 0.74f}, {0.9f, 0.58f}}, H(0xffe14a), 0.008f);
}
void Trident(C& c) {
    Bar(c, {0.5f, 0.06f}, {0.5f, 0.7f}, 0.03f, H(0xd9a040));
    // The lower half of the ring makes the fork's curve. Its arms rise at 0.5 minus and plus 0.2,
    // which is where the outer two prongs stand.
    c.Part([](V p) { return Inter(C::Ring(p, {0.5f, 0.74f}, 0.2f, 0.03f), 0.74f - p.y); }, H(0xf6c028));
    for (float x : {0.3f, 0.5f, 0.7f}) Poly(c, {{x - 0.06f, 0.76f}, {x, 0.96f}, {x + 0.06f, 0.76f}}, H(0xf6c028), 0.005f);
}
void OceanHeart(C& c) {
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.42f); }, H(0x46c7e0, 0.3f));
    c.Part([](V p) {
        float a = C::Circle(p, {0.38f, 0.58f}, 0.16f), b = C::Circle(p, {0.62f, 0.58f}, 0.16f);
        // The triangle's upper corners lie inside the two circles, about 0.146 from their centres
        // against a radius of 0.16, so the heart's sides show no steps.
        float tri = C::Polygon(p, {{0.24f, 0.54f}, {0.76f, 0.54f}, {0.5f, 0.16f}});
        return Union(Union(a, b), tri);
    }, H(0x2aa0e0), 0.16f, 0.74f);
    Shine(c, {0.38f, 0.62f}, 0.06f, 0.03f);
}
void Lifebuoy(C& c) {  // rescue operations
    c.Part([](V p) { return C::Ring(p, {0.5f, 0.5f}, 0.3f, 0.11f); }, H(0xf5f7fa));
    c.Fill([](V p) {
        V d = p - V(0.5f, 0.5f);
        // Turning the angle by an eighth of a circle puts the red bands at right, top, left and
        // bottom rather than on the diagonals.
        float ang = std::atan2(d.y, d.x) + 3.14159265f / 4;
        // Negative within 22.5 degrees of each quarter mark, so four red bands alternate with four
        // white ones of equal width. Adding 8 pi keeps fmod's argument positive and, being a
        // multiple of the quarter turn, leaves the bands in place.
        float band = std::abs(std::fmod(ang + 8 * 3.14159265f, 3.14159265f / 2) - 3.14159265f / 4) - 3.14159265f / 8;
        // band is an angle in radians; multiplied by the ring's radius of 0.3 it becomes a length
        // along the ring, which can be compared with the other distance.
        return Inter(C::Ring(p, {0.5f, 0.5f}, 0.3f, 0.1f), band * 0.3f);
    }, H(0xe64a3c));
}
void Sonar(C& c) {
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.4f); }, H(0x1d4a3a));
    for (float r : {0.12f, 0.24f, 0.34f}) c.Fill([=](V p) { return C::Ring(p, {0.5f, 0.5f}, r, 0.008f); }, H(0x5af07a, 0.6f));
    // The sweep is the part of the disc right of the centre and below a line that rises 0.6 for
    // each unit across. It reaches from straight down to about 31 degrees above the horizontal.
    c.Fill([](V p) { V d = p - V(0.5f, 0.5f); return Inter(C::Circle(p, {0.5f, 0.5f}, 0.36f), Inter(-d.x, d.y - d.x * 0.6f)); }, H(0x5af07a, 0.4f));
    Dot(c, {0.64f, 0.62f}, 0.035f, H(0xffe14a));
}
void Cube(C& c) {  // spatial structures
    // The three faces share the corner (0.5, 0.5), and each pair shares an edge. Different shades
    // of blue give the depth, the top being the lightest.
    Poly(c, {{0.5f, 0.9f}, {0.86f, 0.7f}, {0.5f, 0.5f}, {0.14f, 0.7f}}, H(0xa6d8f0));
    Poly(c, {{0.14f, 0.7f}, {0.5f, 0.5f}, {0.5f, 0.1f}, {0.14f, 0.3f}}, H(0x5a9fd0));
    Poly(c, {{0.86f, 0.7f}, {0.5f, 0.5f}, {0.5f, 0.1f}, {0.86f, 0.3f}}, H(0x3a7ab0));
}
void Hooks(C& c) {  // several hooks
    for (float dx : {-0.18f, 0.0f, 0.18f}) {
        c.Part([=](V p) {
            // Shifting the tested point by -dx moves the shape by +dx, so one description serves
            // all three hooks. The shank stands at x = 0.54, the right side of a ring centred on
            // 0.44 with radius 0.1, and so runs straight into the bend.
            V q = p - V(dx, 0);
            return Union(C::Segment(q, {0.54f, 0.86f}, {0.54f, 0.46f}, 0.035f), Inter(C::Ring(q, {0.44f, 0.46f}, 0.1f, 0.035f), q.y - 0.46f));
        }, H(0xc8d2dc));
    }
}
void Reel(C& c) {  // reel speed
    c.Part([](V p) { return C::Circle(p, {0.46f, 0.5f}, 0.32f); }, H(0x58626c));
    c.Fill([](V p) { return C::Ring(p, {0.46f, 0.5f}, 0.2f, 0.04f); }, H(0xc8d2dc));
    Bar(c, {0.46f, 0.5f}, {0.82f, 0.78f}, 0.035f, H(0xc8d2dc));
    Dot(c, {0.84f, 0.8f}, 0.07f, H(0xe64a3c));
    Dot(c, {0.46f, 0.5f}, 0.06f, H(0x2d3640));
}
void Magnifier(C& c) {  // appraisal
    // The handle is painted first and starts about 0.25 from the lens centre, under the ring,
    // which then covers its end.
    Bar(c, {0.6f, 0.4f}, {0.86f, 0.14f}, 0.06f, H(0x6b4423));
    c.Part([](V p) { return C::Ring(p, {0.42f, 0.58f}, 0.24f, 0.05f); }, H(0xd9a040));
    c.Fill([](V p) { return C::Circle(p, {0.42f, 0.58f}, 0.2f); }, H(0xbfe8ff, 0.7f));
    Shine(c, {0.36f, 0.66f}, 0.06f, 0.03f);
}
void Tank(C& c) {  // oxygen tank
    Block(c, {0.5f, 0.44f}, {0.2f, 0.34f}, 0.18f, H(0xf2a23a));
    Block(c, {0.5f, 0.84f}, {0.07f, 0.06f}, 0.02f, H(0x8e9aa6));
    Bar(c, {0.5f, 0.88f}, {0.7f, 0.9f}, 0.025f, H(0x58626c));
    c.Fill([](V p) { return C::Box(p, {0.5f, 0.5f}, {0.2f, 0.04f}); }, H(0xf5f7fa));
    Shine(c, {0.42f, 0.56f}, 0.03f, 0.16f, 0.0f);
}
void Radar(C& c) {  // current detector: waves and a pulse
    // Each wave is the band within 0.035 above or below a sine curve, and the second term limits
    // it to x = 0.10 to 0.82.
    for (float y : {0.28f, 0.5f, 0.72f})
        c.Part([=](V p) { return Inter(std::abs(p.y - (y + 0.05f * std::sin(p.x * 14))) - 0.035f, std::abs(p.x - 0.46f) - 0.36f); }, H(0x46a3f0));
    Dot(c, {0.72f, 0.82f}, 0.08f, H(0xffd54a));
}

// The single list of icons. It is built on the first call, which C++11 and later guarantee happens
// once even with several threads, and is only read afterwards. A vector keeps the rows in the
// order written, which is also the order of Names(). A new icon needs a painter and a row here,
// with a name not yet in use: Paint() stops at the first match, so a second row would be listed
// but not drawn.
const std::vector<std::pair<std::string, Paint>>& Table() {
    static const std::vector<std::pair<std::string, Paint>> table = [] {
        std::vector<std::pair<std::string, Paint>> t = {
            // buildings
            {"sprout", Sprout}, {"saw", Saw}, {"recycle", Recycle}, {"bobber", Bobber}, {"hammer", Hammer},
            {"greenhouse", Greenhouse}, {"net", Net}, {"tent", Tent}, {"pot", Pot}, {"medkit", Medkit},
            {"apartment", Apartment}, {"harpoon", Harpoon}, {"fence", Fence}, {"cannon", Cannon},
            {"watchtower", Watchtower}, {"steel_wall", SteelWall}, {"lighthouse", Lighthouse}, {"beaker", Beaker},
            {"market", Market}, {"furnace", Furnace}, {"turbine", Turbine}, {"fuel_drop", FuelDrop}, {"chip", Chip},
            {"castle_tower", CastleTower}, {"mixer", Mixer}, {"core", Core}, {"sailboat", Sailboat},
            {"submarine", Submarine}, {"ship", Ship}, {"flower", Flower}, {"display_case", DisplayCase},
            {"lanterns", Lanterns}, {"statue", Statue}, {"sky_garden", SkyGarden},
            // items and baits
            {"ingot", Ingot}, {"coral", Coral}, {"brick", Brick}, {"battery", Battery}, {"circuit", Circuit},
            {"can", Can}, {"hourglass", Hourglass}, {"clover", Clover}, {"flare", Flare}, {"map", MapIcon},
            {"bottle", Bottle}, {"pearl", Pearl}, {"compass", Compass}, {"vase", Vase}, {"crown", Crown},
            {"worm", Worm}, {"shrimp", Shrimp}, {"glow_bait", GlowBait}, {"golden_lure", GoldenLure},
            // relics, research and upgrades
            {"pouch", Pouch}, {"knot", Knot}, {"old_coin", OldCoin}, {"diving_bell", DivingBell}, {"knife", Knife},
            {"tooth", Tooth}, {"glove", Glove}, {"scale", Scale}, {"star_chart", StarChart}, {"bell", Bell},
            {"trident", Trident}, {"ocean_heart", OceanHeart}, {"lifebuoy", Lifebuoy}, {"sonar", Sonar},
            {"cube", Cube}, {"hooks", Hooks}, {"reel", Reel}, {"magnifier", Magnifier}, {"tank", Tank},
            {"radar", Radar},
        };
        const std::pair<const char*, RodLook> rods[] = {
            {"rod_bamboo", {0xd9b45a, 0x8a5424, 0x8e9aa6, 0xf5f7fa, true, 0}},
            {"rod_carbon", {0x2d3640, 0x1d2733, 0xe64a3c, 0xf5f7fa, false, 0}},
            {"rod_deep", {0x22305a, 0x111a33, 0xf6c028, 0xc8d2dc, false, 4}},
            {"rod_glow", {0x2e7a5a, 0x1d3a2a, 0x5af07a, 0x5af07a, false, 1}},
            {"rod_star", {0x4a3a8a, 0x2a1f55, 0xb08af0, 0xd0b0ff, false, 2}},
            {"rod_lucky", {0xd03a2a, 0x8a1f14, 0xf6c028, 0xffd54a, false, 3}},
        };
        for (const auto& [name, look] : rods) {
            // The copy is needed twice over: before C++20 a lambda cannot capture a structured
            // binding, and the array is a local that is gone once the table is built. Each painter
            // therefore carries its own record.
            RodLook l = look;
            t.emplace_back(name, [l](C& c) { PaintRod(c, l); });
        }
        const std::pair<const char*, FishLook> fish[] = {
            {"fish_sardine", {0x8fb4d0, 0xe6f0f8, 0x5a86a8, 0.28f, 0.1f, 0}},
            {"fish_mackerel", {0x3a8a9a, 0xe0f0f0, 0x2a6a7a, 0.3f, 0.12f, 1}},
            {"fish_herring", {0x9aa8c0, 0xf0f4fa, 0x6a7890, 0.27f, 0.13f, 0}},
            {"fish_bream", {0xf07a8a, 0xffe0e4, 0xd05a6a, 0.26f, 0.19f, 2}},
            {"fish_squid", {0xf0a0c0, 0xffe0ec, 0xe080a8, 0.2f, 0.2f, 6}},
            {"fish_flounder", {0xb09070, 0xe8d8c0, 0x8a6a4a, 0.28f, 0.2f, 2}},
            {"fish_tuna", {0x2a4a8a, 0xd8e4f0, 0xf6c028, 0.32f, 0.17f, 0}},
            {"fish_lantern", {0x2a3a5a, 0x4a6a8a, 0x1d2733, 0.24f, 0.15f, 4}},
            {"fish_puffer", {0xf2c84a, 0xfff0c0, 0xc0902a, 0.22f, 0.22f, 5}},
            {"fish_sword", {0x3a6aa0, 0xd8e8f8, 0x2a4a7a, 0.3f, 0.12f, 3}},
            {"fish_ghost_shark", {0xb8c8d8, 0xf0f4fa, 0x8898a8, 0.33f, 0.13f, 0}},
            {"fish_koi", {0xf6c028, 0xfff0b0, 0xe07a1a, 0.27f, 0.16f, 2}},
            {"fish_oarfish", {0xd8dce8, 0xf4f6fa, 0xe64a3c, 0.38f, 0.08f, 7}},
        };
        for (const auto& [name, look] : fish) {
            // A named copy for the same reasons as with the rods; each fish painter has to own its
            // record.
            FishLook l = look;
            t.emplace_back(name, [l](C& c) { PaintFish(c, l); });
        }
        return t;
    }();
    return table;
}

}  // namespace

// Returns the names in table order. They are copied once, on the first call, and the reference
// stays valid for the rest of the program, so callers can keep it. The call builds the table too
// if that has not happened yet.
const std::vector<std::string>& ContentIcons::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& e : Table()) n.push_back(e.first);
        return n;
    }();
    return names;
}

// Looks the name up from the start of the list and compares it exactly, upper and lower case
// included. An unknown or empty name returns false and leaves the canvas untouched, so a caller
// can fall back to something else. True means the name was found and its painter has run; painters
// themselves report nothing.
bool ContentIcons::Paint(const std::string& name, VectorCanvas& canvas) {
    for (const auto& e : Table())
        if (e.first == name) {
            e.second(canvas);
            return true;
        }
    return false;
}

}  // namespace engine
