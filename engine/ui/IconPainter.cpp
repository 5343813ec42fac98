/*
 * Draws small pictures by name on a unit square, with y growing upwards. Each picture is a plain
 * function that passes the canvas a list of shapes, and each shape is a function from a point to a
 * distance that is negative inside. Later shapes cover earlier ones, so the order of calls in a
 * picture is its depth order, back to front. A static table ties names to these functions; lookups
 * search it first and then turn to ContentIcons. The pictures share no state besides the canvas
 * they are handed.
 */
#include "engine/ui/IconPainter.h"

#include "engine/ui/ContentIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

using V = glm::vec2;
using C = VectorCanvas;
glm::vec4 H(uint32_t rgb, float a = 1.0f) { return VectorCanvas::Hex(rgb, a); }

// The smaller distance wins, so a point is inside when either shape holds it: -0.02 and 0.05 give
// -0.02, inside.
float Union(float a, float b) { return std::min(a, b); }
// The larger distance wins, so both shapes must hold the point. It also trims a shape with a
// straight line: p.y - 0.42 keeps what lies below 0.42, and 0.42 - p.y would keep what lies above.
float Inter(float a, float b) { return std::max(a, b); }
// Removes b from a. Negating b turns its inside into outside, so a point with a = -0.1 and b =
// -0.03 gives 0.03 and is left out.
float Cut(float a, float b) { return std::max(a, -b); }

// A half-transparent white ellipse used as a gloss mark. Call it after the part it lies on, or
// that part will cover it.
void Shine(C& c, V at, float rx, float ry, float angle = -30.0f) {
    c.Fill([=](V p) { return C::Ellipse(p, at, rx, ry, angle); }, glm::vec4(1, 1, 1, 0.55f));
}

void Wood(C& c) {
    // Paints one log from a to b: bark, a grain line, the cut end at b, then a growth ring. The
    // end disc has radius 0.125 against the bark's 0.14, which leaves a thin rim of bark showing
    // around it.
    auto log = [&](V a, V b) {
        c.Part([=](V p) { return C::Segment(p, a, b, 0.14f); }, H(0x9c5a2b, 1), a.y - 0.14f, a.y + 0.14f);
        c.Fill([=](V p) { return C::Segment(p, a + V(0.05f, 0.05f), b - V(0.12f, -0.05f), 0.018f); }, H(0x6e3b18, 0.7f));
        c.Part([=](V p) { return C::Circle(p, b, 0.125f); }, H(0xe8be7c, 1), b.y - 0.12f, b.y + 0.12f);
        c.Fill([=](V p) { return C::Ring(p, b, 0.06f, 0.014f); }, H(0xb07a40, 1));
    };
    // The logs are 0.30 apart in height and 0.28 thick, so a gap of 0.02 stays between them.
    log({0.22f, 0.32f}, {0.70f, 0.32f});
    log({0.32f, 0.62f}, {0.80f, 0.62f});
}

void Scrap(C& c) {
    c.Part([](V p) { return C::Box(p, {0.42f, 0.42f}, {0.30f, 0.19f}, 0.05f, 18.0f); }, H(0x8e9aa6), 0.2f, 0.65f);
    for (V d : {V(0.24f, 0.33f), V(0.55f, 0.45f), V(0.33f, 0.55f)})
        c.Fill([=](V p) { return C::Circle(p, d, 0.03f); }, H(0x4d5660));
    // A hexagonal nut with corners at 30, 90, 150 degrees and so on, so one corner points straight
    // up: i = 1 gives (0.68, 0.87).
    auto nut = [](V p) {
        std::vector<V> hex;
        for (int i = 0; i < 6; ++i) {
            float a = (30.0f + 60.0f * i) * 3.14159265f / 180.0f;
            hex.push_back(V(0.68f, 0.66f) + V(std::cos(a), std::sin(a)) * 0.21f);
        }
        // Subtracting from a distance grows the shape by that amount, and adding shrinks it. The
        // hole is cut after the growth, so it keeps its full radius of 0.075.
        return Cut(C::Polygon(p, hex) - 0.015f, C::Circle(p, {0.68f, 0.66f}, 0.075f));
    };
    c.Part(nut, H(0xc9d2da), 0.45f, 0.87f);
    Shine(c, {0.62f, 0.78f}, 0.06f, 0.025f);
}

void Food(C& c) {
    // The bone comes first so that the meat, painted later, covers its upper end.
    c.Part([](V p) { return C::Segment(p, {0.40f, 0.40f}, {0.19f, 0.19f}, 0.065f); }, H(0xf3ead4));
    c.Part([](V p) { return Union(C::Circle(p, {0.13f, 0.22f}, 0.075f), C::Circle(p, {0.22f, 0.13f}, 0.075f)); }, H(0xf3ead4));
    c.Part([](V p) { return C::Ellipse(p, {0.56f, 0.56f}, 0.3f, 0.25f, 45.0f); }, H(0xdc7a2a), 0.3f, 0.88f);
    Shine(c, {0.48f, 0.7f}, 0.12f, 0.05f, 45.0f);
}

void Gold(C& c) {
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.4f); }, H(0xf6c028), 0.1f, 0.9f);
    c.Fill([](V p) { return C::Ring(p, {0.5f, 0.5f}, 0.29f, 0.022f); }, H(0xc98a0c));
    auto star = C::StarPoints({0.5f, 0.5f}, 0.19f, 0.085f, 5);
    c.Fill([=](V p) { return C::Polygon(p, star) - 0.01f; }, H(0xfff0a8));
    Shine(c, {0.33f, 0.7f}, 0.09f, 0.04f, 40.0f);
}

void Tech(C& c) {
    std::vector<V> flask = {{0.42f, 0.86f}, {0.42f, 0.58f}, {0.16f, 0.16f}, {0.84f, 0.16f}, {0.58f, 0.58f}, {0.58f, 0.86f}};
    auto shape = [=](V p) { return C::Polygon(p, flask) - 0.03f; };
    c.Part(shape, H(0xdff3ff), 0.1f, 0.9f);
    // The liquid is the flask's own shape shrunk by 0.035, which leaves a rim of glass, and cut
    // off level at y = 0.42. The gradient's upper bound matches that level, so change both
    // together.
    c.Gradient([=](V p) { return Inter(shape(p) + 0.035f, p.y - 0.42f); }, H(0x35d3c0), H(0x139a8e), 0.1f, 0.42f);
    c.Part([](V p) { return C::Box(p, {0.5f, 0.88f}, {0.13f, 0.045f}, 0.03f); }, H(0xa9c6d8));
    c.Fill([](V p) { return C::Circle(p, {0.42f, 0.3f}, 0.04f); }, glm::vec4(1, 1, 1, 0.8f));
    c.Fill([](V p) { return C::Circle(p, {0.58f, 0.24f}, 0.03f); }, glm::vec4(1, 1, 1, 0.8f));
    c.Fill([](V p) { return C::Box(p, {0.47f, 0.66f}, {0.018f, 0.1f}, 0.018f); }, glm::vec4(1, 1, 1, 0.7f));
}

void Trophy(C& c) {
    glm::vec4 gold = H(0xf6bf26);
    // The handles are whole rings centred at the cup's sides, x = 0.2 and 0.8. The cup is painted
    // later and hides their inner parts.
    c.Part([](V p) { return Union(C::Ring(p, {0.2f, 0.66f}, 0.12f, 0.04f), C::Ring(p, {0.8f, 0.66f}, 0.12f, 0.04f)); }, gold);
    c.Part([](V p) { return C::Box(p, {0.5f, 0.3f}, {0.06f, 0.12f}); }, H(0xe0a21a));
    c.Part([](V p) { return C::Box(p, {0.5f, 0.13f}, {0.24f, 0.065f}, 0.03f); }, H(0x9a5b2e));
    // A circle with its top sliced off at 0.88 forms the bowl. Its lowest point is 0.64 - 0.3 =
    // 0.34, the lower bound passed with it.
    c.Part([](V p) { return Inter(C::Circle(p, {0.5f, 0.64f}, 0.3f), p.y - 0.88f); }, gold, 0.34f, 0.88f);
    auto star = C::StarPoints({0.5f, 0.64f}, 0.13f, 0.06f, 5);
    c.Fill([=](V p) { return C::Polygon(p, star); }, H(0xfff1b0));
    Shine(c, {0.32f, 0.7f}, 0.04f, 0.1f, 0.0f);
}

void Lock(C& c) {
    // Keeps only the part of the ring above 0.55. The body reaches up to 0.34 + 0.23 = 0.57 and is
    // painted next, so it covers the cut ends.
    c.Part([](V p) { return Inter(C::Ring(p, {0.5f, 0.6f}, 0.2f, 0.055f), 0.55f - p.y); }, H(0xaab4be));
    c.Part([](V p) { return C::Box(p, {0.5f, 0.34f}, {0.3f, 0.23f}, 0.07f); }, H(0xf2b632), 0.1f, 0.57f);
    c.Fill([](V p) { return Union(C::Circle(p, {0.5f, 0.38f}, 0.06f), C::Box(p, {0.5f, 0.27f}, {0.025f, 0.08f}, 0.02f)); }, H(0x5a3a10));
}

void Shark(C& c) {
    std::vector<V> fin = {{0.16f, 0.3f}, {0.40f, 0.55f}, {0.56f, 0.80f}, {0.66f, 0.93f}, {0.67f, 0.72f}, {0.72f, 0.50f}, {0.86f, 0.3f}};
    c.Part([=](V p) { return C::Polygon(p, fin) - 0.01f; }, H(0x5f7f9f), 0.3f, 0.93f);
    // The same fin shrunk by 0.05 and kept only where x is above 0.6, which gives a lighter strip
    // that stays clear of the outline.
    c.Fill([=](V p) { return Inter(C::Polygon(p, fin) + 0.05f, -(p.x - 0.6f)); }, H(0x86a5c4, 0.8f));
    // The water's surface is a sine around y = 0.3, swinging between 0.265 and 0.335, and the
    // rounded box bounds the water on the other sides.
    auto wave = [](V p) { return Inter(C::Box(p, {0.5f, 0.18f}, {0.44f, 0.14f}, 0.08f), p.y - (0.3f + 0.035f * std::sin(p.x * 20.0f))); };
    c.Part(wave, H(0x2f8fd8), 0.04f, 0.33f);
    for (V d : {V(0.2f, 0.27f), V(0.5f, 0.25f), V(0.78f, 0.27f)})
        c.Fill([=](V p) { return C::Circle(p, d, 0.025f); }, glm::vec4(1, 1, 1, 0.85f));
}

void People(C& c) {
    // Shoulders are a circle cut flat at the bottom. The person on the right is painted completely
    // before the one on the left, who therefore stands in front.
    c.Part([](V p) { return Inter(C::Circle(p, {0.67f, 0.24f}, 0.25f), 0.12f - p.y); }, H(0x4aa3df), 0.12f, 0.5f);
    c.Part([](V p) { return C::Circle(p, {0.67f, 0.66f}, 0.13f); }, H(0xf7c9a0), 0.53f, 0.8f);
    c.Part([](V p) { return Inter(C::Circle(p, {0.38f, 0.18f}, 0.29f), 0.07f - p.y); }, H(0xf39c33), 0.07f, 0.47f);
    c.Part([](V p) { return C::Circle(p, {0.38f, 0.62f}, 0.15f); }, H(0xf7c9a0), 0.47f, 0.77f);
}

void Hook(C& c) {
    glm::vec4 steel = H(0xc8d2dc);
    // The pieces must meet exactly: the bend is centred at x = 0.44 with radius 0.16, so its ends
    // fall at 0.60 under the shaft and at 0.28 under the tip. Moving one piece means moving the
    // others.
    auto shape = [](V p) {
        float shaft = C::Segment(p, {0.6f, 0.82f}, {0.6f, 0.4f}, 0.05f);
        float bend = Inter(C::Ring(p, {0.44f, 0.4f}, 0.16f, 0.05f), p.y - 0.4f);
        float tip = C::Segment(p, {0.28f, 0.4f}, {0.28f, 0.55f}, 0.05f);
        float barb = C::Polygon(p, {{0.28f, 0.62f}, {0.38f, 0.48f}, {0.26f, 0.46f}});
        return Union(Union(shaft, bend), Union(tip, barb));
    };
    c.Part(shape, steel, 0.2f, 0.9f);
    c.Part([](V p) { return C::Ring(p, {0.6f, 0.87f}, 0.06f, 0.025f); }, steel);
    c.Fill([](V p) { return C::Segment(p, {0.6f, 0.93f}, {0.6f, 1.0f}, 0.012f); }, H(0xe04848));
    Shine(c, {0.63f, 0.62f}, 0.014f, 0.12f, 0.0f);
}

void Farmer(C& c) {
    c.Part([](V p) { return Inter(C::Ellipse(p, {0.5f, 0.14f}, 0.38f, 0.14f), 0.06f - p.y); }, H(0x8a5a34));
    c.Part([](V p) { return C::Segment(p, {0.5f, 0.2f}, {0.5f, 0.56f}, 0.04f); }, H(0x4caf50));
    c.Part([](V p) { return C::Ellipse(p, {0.32f, 0.6f}, 0.2f, 0.1f, 30.0f); }, H(0x6cd16a), 0.5f, 0.75f);
    c.Part([](V p) { return C::Ellipse(p, {0.68f, 0.68f}, 0.22f, 0.11f, -30.0f); }, H(0x5cc45a), 0.55f, 0.85f);
    c.Fill([](V p) { return C::Segment(p, {0.22f, 0.55f}, {0.42f, 0.65f}, 0.012f); }, H(0x2e7d32, 0.8f));
    c.Fill([](V p) { return C::Segment(p, {0.56f, 0.62f}, {0.8f, 0.75f}, 0.012f); }, H(0x2e7d32, 0.8f));
}

void Fisher(C& c) {
    c.Part([](V p) { return C::Segment(p, {0.14f, 0.16f}, {0.78f, 0.86f}, 0.035f); }, H(0xb5763a));
    c.Part([](V p) { return C::Circle(p, {0.3f, 0.33f}, 0.07f); }, H(0x9aa5b1));
    c.Fill([](V p) { return C::Segment(p, {0.78f, 0.86f}, {0.74f, 0.4f}, 0.011f); }, H(0x40505e));
    c.Part([](V p) { return C::Circle(p, {0.74f, 0.3f}, 0.13f); }, H(0xf5f5f5), 0.17f, 0.43f);
    // Repaints the float's upper half in red, using the same circle as the white one below it.
    // Keep the centre and radius of the two equal.
    c.Gradient([](V p) { return Inter(C::Circle(p, {0.74f, 0.3f}, 0.13f), 0.3f - p.y); }, H(0xff6b5b), H(0xd8382a), 0.3f, 0.43f);
    Shine(c, {0.7f, 0.37f}, 0.04f, 0.02f);
}

void Crafter(C& c) {
    c.Part([](V p) { return C::Segment(p, {0.2f, 0.18f}, {0.6f, 0.6f}, 0.06f); }, H(0xb5763a));
    c.Part([](V p) { return C::Box(p, {0.64f, 0.64f}, {0.26f, 0.11f}, 0.03f, -45.0f); }, H(0x9aa5b1), 0.42f, 0.86f);
    Shine(c, {0.56f, 0.74f}, 0.1f, 0.02f, -45.0f);
}

void Scholar(C& c) {
    c.Part([](V p) { return C::Polygon(p, {{0.5f, 0.16f}, {0.05f, 0.25f}, {0.05f, 0.78f}, {0.5f, 0.7f}, {0.95f, 0.78f}, {0.95f, 0.25f}}); },
           H(0x3a6fd8), 0.16f, 0.8f);
    c.Part([](V p) { return C::Polygon(p, {{0.5f, 0.23f}, {0.12f, 0.31f}, {0.12f, 0.84f}, {0.5f, 0.76f}}); }, H(0xfdf8ec));
    c.Part([](V p) { return C::Polygon(p, {{0.5f, 0.23f}, {0.88f, 0.31f}, {0.88f, 0.84f}, {0.5f, 0.76f}}); }, H(0xf4ecd8));
    // Lines of text on both pages, sloping down towards the spine as the page edges do. The right
    // stroke mirrors the left about x = 0.5: 0.42 becomes 0.58 and 0.19 becomes 0.81.
    for (float y : {0.48f, 0.58f, 0.68f}) {
        c.Fill([=](V p) { return C::Segment(p, {0.19f, y - 0.02f}, {0.42f, y - 0.06f}, 0.013f); }, H(0xa0a8b8));
        c.Fill([=](V p) { return C::Segment(p, {0.58f, y - 0.06f}, {0.81f, y - 0.02f}, 0.013f); }, H(0xa0a8b8));
    }
}

void Guard(C& c) {
    std::vector<V> shield = {{0.16f, 0.82f}, {0.5f, 0.92f}, {0.84f, 0.82f}, {0.82f, 0.48f}, {0.5f, 0.08f}, {0.18f, 0.48f}};
    c.Part([=](V p) { return C::Polygon(p, shield) - 0.02f; }, H(0x3d7be0), 0.08f, 0.92f);
    // The absolute value turns the filled shield into a band: it is centred 0.07 inside the edge
    // and reaches 0.018 to each side. On the edge itself the result is 0.07 - 0.018 = 0.052, so
    // nothing is drawn there.
    c.Fill([=](V p) { return std::fabs(C::Polygon(p, shield) + 0.07f) - 0.018f; }, H(0x9cc4ff, 0.9f));
    auto star = C::StarPoints({0.5f, 0.53f}, 0.2f, 0.09f, 5);
    c.Part([=](V p) { return C::Polygon(p, star) - 0.01f; }, H(0xffcf3d), 0.33f, 0.73f);
}

void Cook(C& c) {
    auto puff = [](V p) {
        return Union(Union(C::Circle(p, {0.3f, 0.66f}, 0.17f), C::Circle(p, {0.5f, 0.74f}, 0.2f)), C::Circle(p, {0.7f, 0.66f}, 0.17f));
    };
    // The puffs and the band of the hat are joined into one shape, so they are painted as a single
    // piece with no inner edges.
    c.Part([=](V p) { return Union(puff(p), C::Box(p, {0.5f, 0.45f}, {0.22f, 0.12f}, 0.03f)); }, H(0xf7f7f7), 0.3f, 0.95f);
    c.Part([](V p) { return C::Box(p, {0.5f, 0.24f}, {0.25f, 0.1f}, 0.04f); }, H(0xe8e8e8), 0.14f, 0.34f);
    c.Fill([](V p) { return C::Segment(p, {0.38f, 0.4f}, {0.38f, 0.55f}, 0.012f); }, H(0xc8ccd4));
    c.Fill([](V p) { return C::Segment(p, {0.62f, 0.4f}, {0.62f, 0.55f}, 0.012f); }, H(0xc8ccd4));
}

void Item(C& c) {
    c.Part([](V p) { return C::Box(p, {0.5f, 0.4f}, {0.33f, 0.27f}, 0.05f); }, H(0xd9a066), 0.13f, 0.67f);
    c.Part([](V p) { return C::Box(p, {0.5f, 0.7f}, {0.38f, 0.09f}, 0.04f); }, H(0xe8b478), 0.6f, 0.8f);
    c.Fill([](V p) { return C::Box(p, {0.5f, 0.45f}, {0.07f, 0.34f}); }, H(0xf6e1b5));
}

void Fish(C& c) {
    // Tail and top fin go down before the body, which reaches x = 0.41 + 0.31 = 0.72 and so hides
    // the tail's root at 0.62.
    c.Part([](V p) { return C::Polygon(p, {{0.62f, 0.5f}, {0.88f, 0.74f}, {0.83f, 0.5f}, {0.88f, 0.26f}}) - 0.02f; }, H(0x2f86d6));
    c.Part([](V p) { return C::Polygon(p, {{0.36f, 0.62f}, {0.5f, 0.8f}, {0.58f, 0.64f}}) - 0.015f; }, H(0x2f86d6));
    c.Part([](V p) { return C::Ellipse(p, {0.41f, 0.5f}, 0.31f, 0.21f); }, H(0x45aff5), 0.29f, 0.71f);
    c.Fill([](V p) { return Inter(C::Ellipse(p, {0.43f, 0.47f}, 0.27f, 0.15f), 0.43f - p.y); }, H(0xd6f0ff, 0.85f));
    c.Fill([](V p) { return C::Circle(p, {0.26f, 0.56f}, 0.06f); }, glm::vec4(1.0f));
    c.Fill([](V p) { return C::Circle(p, {0.25f, 0.56f}, 0.03f); }, H(0x1d2733));
}

void Relic(C& c) {
    std::vector<V> gem = {{0.14f, 0.62f}, {0.32f, 0.84f}, {0.68f, 0.84f}, {0.86f, 0.62f}, {0.5f, 0.1f}};
    c.Part([=](V p) { return C::Polygon(p, gem) - 0.01f; }, H(0x9b59d6), 0.1f, 0.84f);
    // The facets reuse the corners (0.4, 0.62) and (0.6, 0.62), so they meet along one line; move
    // these points in both polygons.
    c.Fill([](V p) { return C::Polygon(p, {{0.32f, 0.84f}, {0.68f, 0.84f}, {0.6f, 0.62f}, {0.4f, 0.62f}}); }, H(0xd6b4f5, 0.9f));
    c.Fill([](V p) { return C::Polygon(p, {{0.4f, 0.62f}, {0.6f, 0.62f}, {0.5f, 0.12f}}); }, H(0xb784e8, 0.8f));
    auto sparkle = C::StarPoints({0.79f, 0.83f}, 0.1f, 0.028f, 4);
    c.Fill([=](V p) { return C::Polygon(p, sparkle); }, glm::vec4(1.0f));
}

void Building(C& c) {
    c.Part([](V p) { return C::Box(p, {0.5f, 0.34f}, {0.3f, 0.22f}, 0.03f); }, H(0xf2e2c4), 0.12f, 0.56f);
    // Painted after the walls, whose top at 0.56 lies just above the eaves at 0.54, so that no gap
    // opens between them.
    c.Part([](V p) { return C::Polygon(p, {{0.08f, 0.54f}, {0.5f, 0.9f}, {0.92f, 0.54f}}) - 0.02f; }, H(0xe0554f), 0.54f, 0.92f);
    c.Part([](V p) { return C::Box(p, {0.4f, 0.24f}, {0.08f, 0.12f}, 0.02f); }, H(0x9c5a2b));
    c.Part([](V p) { return C::Box(p, {0.64f, 0.36f}, {0.08f, 0.07f}, 0.015f); }, H(0x7fc8f8));
}

void StarIcon(C& c) {
    auto star = C::StarPoints({0.5f, 0.48f}, 0.44f, 0.2f, 5);
    // Growing the star by 0.03 brings its reach to 0.48 + 0.44 + 0.03 = 0.95, the upper bound
    // passed here.
    c.Part([=](V p) { return C::Polygon(p, star) - 0.03f; }, H(0xffc83d), 0.05f, 0.95f);
    Shine(c, {0.4f, 0.62f}, 0.08f, 0.035f, 30.0f);
}

// The coloured disc behind several symbols. Callers paint it first and put their symbol on top. As
// it takes a colour, its signature does not fit PaintFn, so it cannot be a table entry itself.
void Badge(C& c, uint32_t color) {
    c.Part([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.42f); }, H(color), 0.08f, 0.92f);
}

void Check(C& c) {
    Badge(c, 0x3cc46e);
    // Both strokes share the point (0.44, 0.35), so the tick has no break at its corner.
    c.Fill([](V p) { return Union(C::Segment(p, {0.28f, 0.52f}, {0.44f, 0.35f}, 0.06f), C::Segment(p, {0.44f, 0.35f}, {0.73f, 0.67f}, 0.06f)); },
           glm::vec4(1.0f));
}

void Close(C& c) {
    Badge(c, 0xf0544f);
    c.Fill([](V p) { return Union(C::Segment(p, {0.33f, 0.33f}, {0.67f, 0.67f}, 0.06f), C::Segment(p, {0.33f, 0.67f}, {0.67f, 0.33f}, 0.06f)); },
           glm::vec4(1.0f));
}

void Arrow(C& c) {
    // The shaft ends at 0.36 + 0.24 = 0.60 while the head starts at 0.52; the overlap keeps them
    // one solid shape.
    c.Part([](V p) { return Union(C::Box(p, {0.36f, 0.5f}, {0.24f, 0.1f}, 0.04f), C::Polygon(p, {{0.52f, 0.82f}, {0.9f, 0.5f}, {0.52f, 0.18f}}) - 0.02f); },
           H(0x3bb0eb), 0.18f, 0.82f);
}

void Gear(C& c) {
    auto gear = [](V p) {
        float d = C::Circle(p, {0.5f, 0.5f}, 0.3f);
        // Each bar runs through the centre and sticks out at both ends, so four bars at 0, 45, 90
        // and 135 degrees make eight teeth. They reach 0.42, which is 0.12 beyond the disc.
        for (int i = 0; i < 4; ++i) d = Union(d, C::Box(p, {0.5f, 0.5f}, {0.42f, 0.09f}, 0.03f, 45.0f * i));
        // The hole has to be cut last, since the bars cross the centre and would fill it again.
        return Cut(d, C::Circle(p, {0.5f, 0.5f}, 0.12f));
    };
    c.Part(gear, H(0x8c9bab), 0.08f, 0.92f);
}

void Chest(C& c) {
    c.Part([](V p) { return C::Box(p, {0.5f, 0.32f}, {0.37f, 0.2f}, 0.04f); }, H(0xa0622d), 0.12f, 0.52f);
    // The lid is a strongly rounded box kept only above 0.5, so just its upper corners look round.
    // It overlaps the body, which ends at 0.52.
    c.Part([](V p) { return Inter(C::Box(p, {0.5f, 0.56f}, {0.37f, 0.2f}, 0.16f), 0.5f - p.y); }, H(0xb8733a), 0.5f, 0.76f);
    // The straps span y from 0.12 to 0.76, the full height of body and lid together, so they must
    // follow both.
    for (float x : {0.28f, 0.72f})
        c.Fill([=](V p) { return C::Box(p, {x, 0.44f}, {0.035f, 0.32f}); }, H(0xf2b632));
    c.Part([](V p) { return C::Box(p, {0.5f, 0.48f}, {0.075f, 0.09f}, 0.02f); }, H(0xf2b632));
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.49f}, 0.025f); }, H(0x5a3a10));
}

void Anchor(C& c) {
    auto shape = [](V p) {
        float d = C::Ring(p, {0.5f, 0.83f}, 0.07f, 0.03f);
        d = Union(d, C::Segment(p, {0.5f, 0.75f}, {0.5f, 0.16f}, 0.045f));
        d = Union(d, C::Segment(p, {0.33f, 0.64f}, {0.67f, 0.64f}, 0.035f));
        // Only the part of the ring below 0.42 is kept, as the curved arms. The two triangles that
        // follow sit at its ends, near x = 0.2 and 0.8.
        d = Union(d, Inter(C::Ring(p, {0.5f, 0.44f}, 0.3f, 0.04f), p.y - 0.42f));
        d = Union(d, C::Polygon(p, {{0.12f, 0.5f}, {0.28f, 0.42f}, {0.1f, 0.36f}}));
        d = Union(d, C::Polygon(p, {{0.88f, 0.5f}, {0.72f, 0.42f}, {0.9f, 0.36f}}));
        return d;
    };
    c.Part(shape, H(0x41597a), 0.1f, 0.9f);
}

void Clock(C& c) {
    Badge(c, 0x3b8beb);
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.32f); }, H(0xfafcff));
    // One hand points straight up and is 0.23 long; the other is about 0.18 long and points right
    // and slightly down, so the clock reads close to four.
    c.Fill([](V p) { return Union(C::Segment(p, {0.5f, 0.5f}, {0.5f, 0.73f}, 0.03f), C::Segment(p, {0.5f, 0.5f}, {0.66f, 0.42f}, 0.03f)); },
           H(0x2b3440));
    c.Fill([](V p) { return C::Circle(p, {0.5f, 0.5f}, 0.04f); }, H(0xf0544f));
}

void Heart(C& c) {
    c.Part([](V p) {
        // Two circles make the lobes and a triangle, grown by 0.02, fills the space between them
        // and forms the point.
        float d = Union(C::Circle(p, {0.33f, 0.62f}, 0.21f), C::Circle(p, {0.67f, 0.62f}, 0.21f));
        return Union(d, C::Polygon(p, {{0.14f, 0.56f}, {0.86f, 0.56f}, {0.5f, 0.12f}}) - 0.02f);
    }, H(0xf2545b), 0.12f, 0.83f);
    Shine(c, {0.3f, 0.7f}, 0.08f, 0.04f, 40.0f);
}

void Play(C& c) {
    Badge(c, 0x3cc46e);
    c.Fill([](V p) { return C::Polygon(p, {{0.4f, 0.3f}, {0.4f, 0.7f}, {0.72f, 0.5f}}) - 0.02f; }, glm::vec4(1.0f));
}

void Plus(C& c) {
    Badge(c, 0x3cc46e);
    c.Fill([](V p) { return Union(C::Box(p, {0.5f, 0.5f}, {0.22f, 0.06f}, 0.03f), C::Box(p, {0.5f, 0.5f}, {0.06f, 0.22f}, 0.03f)); },
           glm::vec4(1.0f));
}

using PaintFn = void (*)(C&);

// To add a picture, write a function taking only the canvas and list it here. The order here is
// the order Names reports, and a lookup stops at the first match, so a repeated name would never
// reach its second entry. The table is built on the first call, so it does not depend on the order
// in which other statics are set up.
const std::vector<std::pair<std::string, PaintFn>>& Table() {
    static const std::vector<std::pair<std::string, PaintFn>> table = {
        {"wood", Wood},         {"scrap", Scrap},         {"food", Food},           {"gold", Gold},
        {"tech", Tech},         {"trophy", Trophy},       {"lock", Lock},           {"shark", Shark},
        {"people", People},     {"hook", Hook},           {"spec_farmer", Farmer},  {"spec_fisher", Fisher},
        {"spec_crafter", Crafter}, {"spec_scholar", Scholar}, {"spec_guard", Guard}, {"spec_cook", Cook},
        {"item", Item},         {"fish", Fish},           {"relic", Relic},         {"building", Building},
        {"star", StarIcon},     {"check", Check},         {"close", Close},         {"arrow", Arrow},
        {"gear", Gear},         {"chest", Chest},         {"anchor", Anchor},       {"clock", Clock},
        {"heart", Heart},       {"play", Play},           {"plus", Plus},
    };
    return table;
}

}  // namespace

// The list is put together once, on the first call, with this table's names ahead of those from
// ContentIcons. Names are not checked for duplicates, so one present in both sources would appear
// twice.
const std::vector<std::string>& IconPainter::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& e : Table()) n.push_back(e.first);
        for (const std::string& c : ContentIcons::Names()) n.push_back(c);
        return n;
    }();
    return names;
}

// Compares exactly, including upper and lower case, and searches the same two sources as Paint
// without building the joined list.
bool IconPainter::Has(const std::string& name) {
    for (const auto& e : Table())
        if (e.first == name) return true;
    for (const std::string& c : ContentIcons::Names())
        if (c == name) return true;
    return false;
}

// The table is tried first, so a picture here wins over one of the same name in ContentIcons. For
// other names the result of ContentIcons is passed on unchanged.
bool IconPainter::Paint(const std::string& name, VectorCanvas& canvas) {
    for (const auto& e : Table())
        if (e.first == name) {
            e.second(canvas);
            return true;
        }
    return ContentIcons::Paint(name, canvas);
}

}  // namespace engine
