/*
 * Paints speaker portraits as vector shapes and registers them as sprites under a name made from
 * the speaker's id. Ensure is the entry: it reuses a portrait already registered, or paints the
 * backdrop and then a cat, a radio or a person on one canvas and hands over the pixels. Shapes are
 * distance functions in a unit square with y pointing up, and each is painted over the ones before
 * it, so the order of calls decides what covers what.
 */
#include "Story/PortraitPainter.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Story/StoryCast.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/VectorCanvas.h"

namespace game {

namespace {

using engine::VectorCanvas;
using glm::vec2;
using glm::vec4;
using V = VectorCanvas;

// k is not clamped: 0 gives a and 1 gives b. Alpha is blended along with the colour, which is why
// Backdrop sets it back to 1.
vec4 Mix(const vec4& a, const vec4& b, float k) { return a + (b - a) * k; }
vec4 Alpha(const vec4& c, float a) { return {c.x, c.y, c.z, a}; }

// The backdrop: the speaker's colour, darkened towards the bottom.
void Backdrop(VectorCanvas& c, const vec4& accent) {
    // An accent channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55 at the top and 0.4 - 0.35 * 0.7 =
    // 0.155 at the bottom.
    const vec4 top = Mix(accent, vec4(1.0f), 0.25f), bottom = Mix(accent, vec4(0.05f, 0.07f, 0.12f, 1), 0.7f);
    c.Gradient([](vec2 p) { return V::Box(p, {0.5f, 0.5f}, {0.5f, 0.5f}); }, Alpha(top, 1), Alpha(bottom, 1));
}

// Colours and accessories come from the palette, while the long hair, the fringe and the tricorn
// depend on the id. Taking std::max of two distances keeps the area inside both shapes, which is
// how the hair cap, beard and mouth are cut.
void Person(VectorCanvas& c, const std::string& id, const FigureBuilder::Palette& look) {
    const vec4 skin = look.skin, hair = look.hair, dark{0.08f, 0.07f, 0.09f, 1};
    // Shoulders and neck.
    c.Part([](vec2 p) { return V::Ellipse(p, {0.5f, 0.02f}, 0.44f, 0.26f); }, look.shirt, 0.0f, 0.28f);
    // The last two numbers passed to Part are the shape's lower and upper y, here 0.27 - 0.07 =
    // 0.2 and 0.27 + 0.07 = 0.34. Change them together with the shape.
    c.Part([](vec2 p) { return V::Box(p, {0.5f, 0.27f}, {0.07f, 0.07f}, 0.02f); }, skin, 0.2f, 0.34f);
    // Long hair falls behind the head.
    if (id == "xiaoman")
        c.Part([](vec2 p) { return V::Box(p, {0.5f, 0.5f}, {0.27f, 0.2f}, 0.12f); }, hair, 0.3f, 0.7f);
    // Head, ears.
    for (float x : {0.25f, 0.75f})
        c.Part([x](vec2 p) { return V::Circle(p, {x, 0.52f}, 0.05f); }, skin, 0.47f, 0.57f);
    c.Part([](vec2 p) { return V::Ellipse(p, {0.5f, 0.53f}, 0.24f, 0.26f); }, skin, 0.27f, 0.79f);
    // Hair cap: the part of a slightly larger circle above the brow line.
    c.Part([](vec2 p) { return std::max(V::Circle(p, {0.5f, 0.55f}, 0.265f), 0.66f - p.y); }, hair, 0.62f, 0.82f);
    if (id == "xiaoman")  // a fringe swept to one side
        c.Fill([](vec2 p) { return V::Ellipse(p, {0.42f, 0.67f}, 0.14f, 0.05f, -18); }, hair);
    // Cheeks.
    for (float x : {0.35f, 0.65f})
        c.Fill([x](vec2 p) { return V::Circle(p, {x, 0.45f}, 0.04f); }, vec4(0.95f, 0.45f, 0.45f, 0.35f));
    // Eyes and brows.
    for (float side : {-1.0f, 1.0f}) {
        // The eyes sit at x = 0.405 and 0.595. The glasses and the eye patch below repeat these
        // numbers, so moving the eyes means moving those too.
        const float x = 0.5f + 0.095f * side;
        // The patch replaces the eye at x = 0.595; the brow above it is still drawn.
        if (!(look.eyePatch && side > 0)) {
            c.Fill([x](vec2 p) { return V::Ellipse(p, {x, 0.54f}, 0.045f, 0.036f); }, vec4(0.98f, 0.98f, 0.96f, 1));
            c.Fill([x, side](vec2 p) { return V::Circle(p, {x + 0.008f * side, 0.535f}, 0.024f); }, dark);
            c.Fill([x](vec2 p) { return V::Circle(p, {x + 0.008f, 0.545f}, 0.008f); }, vec4(1.0f));
        }
        // Hair with a red channel above 0.7 is mixed 30 percent towards dark, so pale hair still
        // gives a distinct brow. The side factor puts the inner ends at 0.594 and the outer ends
        // at 0.606.
        const vec4 brow = look.hair.x > 0.7f ? Mix(look.hair, dark, 0.3f) : look.hair;
        c.Fill([x, side](vec2 p) { return V::Segment(p, {x - 0.04f, 0.6f - 0.006f * side}, {x + 0.04f, 0.6f + 0.006f * side}, 0.011f); },
               brow);
    }
    // Nose.
    c.Fill([](vec2 p) { return V::Ellipse(p, {0.5f, 0.47f}, 0.022f, 0.03f); }, Mix(skin, dark, 0.18f));
    // Beard under the mouth, then the mouth (a small smile).
    if (look.beard)
        c.Part([](vec2 p) { return std::max(V::Ellipse(p, {0.5f, 0.4f}, 0.23f, 0.16f), p.y - 0.45f); }, hair, 0.24f, 0.45f);
    const vec4 lips = look.beard ? Mix(hair, dark, 0.6f) : vec4(0.65f, 0.25f, 0.22f, 1);
    // Cutting the ring at y = 0.42 leaves its lowest arc, whose ends turn up into the smile.
    c.Fill([](vec2 p) { return std::max(V::Ring(p, {0.5f, 0.44f}, 0.05f, 0.011f), p.y - 0.42f); }, lips);
    if (look.glasses) {
        for (float x : {0.405f, 0.595f}) c.Fill([x](vec2 p) { return V::Ring(p, {x, 0.54f}, 0.06f, 0.01f); }, dark);
        c.Fill([](vec2 p) { return V::Segment(p, {0.465f, 0.55f}, {0.535f, 0.55f}, 0.008f); }, dark);
    }
    // The strap passes x = 0.595 at a height of about 0.55, so it runs behind the patch centred at
    // 0.54, which is painted after it.
    if (look.eyePatch) {
        c.Fill([](vec2 p) { return V::Segment(p, {0.27f, 0.66f}, {0.74f, 0.5f}, 0.012f); }, dark);
        c.Fill([](vec2 p) { return V::Ellipse(p, {0.595f, 0.54f}, 0.055f, 0.045f); }, dark);
    }
    // The tricorn needs both the palette's hat flag and this id; other figures with a hat get the
    // straw one.
    if (look.hat && id == "iron_beard") {  // a captain's tricorn with a skull badge
        c.Part([](vec2 p) { return V::Polygon(p, {{0.16f, 0.72f}, {0.84f, 0.72f}, {0.7f, 0.95f}, {0.5f, 0.88f}, {0.3f, 0.95f}}); },
               look.hatColor, 0.72f, 0.95f);
        c.Fill([](vec2 p) { return V::Circle(p, {0.5f, 0.8f}, 0.035f); }, vec4(0.95f, 0.93f, 0.85f, 1));
    } else if (look.hat) {  // a straw sun hat
        c.Part([](vec2 p) { return V::Ellipse(p, {0.5f, 0.74f}, 0.36f, 0.06f); }, look.hatColor, 0.68f, 0.8f);
        c.Part([](vec2 p) { return V::Box(p, {0.5f, 0.82f}, {0.17f, 0.08f}, 0.05f); }, look.hatColor, 0.74f, 0.9f);
        c.Fill([](vec2 p) { return V::Box(p, {0.5f, 0.765f}, {0.17f, 0.015f}); }, vec4(0.6f, 0.3f, 0.2f, 1));
    }
}

void Cat(VectorCanvas& c) {
    const vec4 fur{1.0f, 0.68f, 0.3f, 1}, stripe{0.8f, 0.45f, 0.18f, 1}, dark{0.1f, 0.08f, 0.06f, 1};
    c.Part([](vec2 p) { return V::Ellipse(p, {0.5f, 0.05f}, 0.36f, 0.22f); }, fur, 0.0f, 0.27f);
    for (float side : {-1.0f, 1.0f}) {
        // The ears centre on x = 0.3 and 0.7 and their tips lean outwards to 0.25 and 0.75. The
        // head is painted afterwards and hides their lower edges.
        const float x = 0.5f + 0.2f * side;
        c.Part([x, side](vec2 p) { return V::Polygon(p, {{x - 0.1f, 0.62f}, {x + 0.1f, 0.62f}, {x + 0.05f * side, 0.88f}}); },
               fur, 0.6f, 0.88f);
        c.Fill([x, side](vec2 p) { return V::Polygon(p, {{x - 0.05f, 0.65f}, {x + 0.05f, 0.65f}, {x + 0.035f * side, 0.8f}}); },
               vec4(0.98f, 0.7f, 0.7f, 1));
    }
    c.Part([](vec2 p) { return V::Ellipse(p, {0.5f, 0.48f}, 0.3f, 0.25f); }, fur, 0.23f, 0.73f);
    for (float x : {0.44f, 0.5f, 0.56f})
        c.Fill([x](vec2 p) { return V::Segment(p, {x, 0.7f}, {x, 0.63f}, 0.012f); }, stripe);
    for (float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + 0.11f * side;
        c.Fill([x](vec2 p) { return V::Ellipse(p, {x, 0.51f}, 0.05f, 0.055f); }, vec4(0.55f, 0.8f, 0.3f, 1));
        c.Fill([x](vec2 p) { return V::Ellipse(p, {x, 0.51f}, 0.014f, 0.045f); }, dark);
        // Doubling dy at the outer end fans the whiskers out, from 0.04 apart at the muzzle to
        // 0.08 at the tips.
        for (float dy : {-0.02f, 0.02f})
            c.Fill([side, dy](vec2 p) { return V::Segment(p, {0.5f + 0.12f * side, 0.42f + dy}, {0.5f + 0.3f * side, 0.43f + 2 * dy}, 0.006f); },
                   vec4(1.0f, 1.0f, 1.0f, 0.9f));
    }
    c.Fill([](vec2 p) { return V::Polygon(p, {{0.47f, 0.45f}, {0.53f, 0.45f}, {0.5f, 0.415f}}); }, vec4(0.9f, 0.45f, 0.5f, 1));
    // Two lower half rings of radius 0.025 meet at x = 0.5 and form the mouth under the nose.
    c.Fill([](vec2 p) { return std::max(V::Ring(p, {0.475f, 0.41f}, 0.025f, 0.007f), p.y - 0.41f); }, dark);
    c.Fill([](vec2 p) { return std::max(V::Ring(p, {0.525f, 0.41f}, 0.025f, 0.007f), p.y - 0.41f); }, dark);
}

void Radio(VectorCanvas& c) {
    const vec4 body{0.55f, 0.38f, 0.25f, 1}, dark{0.1f, 0.1f, 0.12f, 1}, glow{0.6f, 0.95f, 0.7f, 1};
    // The antenna starts at y = 0.62, below the body's top edge at 0.64, so the body painted next
    // covers its foot. The waves at the end are centred on its tip and cut to the part right of x
    // = 0.86.
    c.Fill([](vec2 p) { return V::Segment(p, {0.66f, 0.62f}, {0.8f, 0.92f}, 0.014f); }, vec4(0.7f, 0.72f, 0.75f, 1));
    c.Part([](vec2 p) { return V::Box(p, {0.5f, 0.42f}, {0.34f, 0.22f}, 0.05f); }, body, 0.2f, 0.64f);
    c.Part([](vec2 p) { return V::Circle(p, {0.37f, 0.42f}, 0.14f); }, vec4(0.3f, 0.28f, 0.26f, 1), 0.28f, 0.56f);
    for (float r : {0.04f, 0.08f, 0.12f})
        c.Fill([r](vec2 p) { return V::Ring(p, {0.37f, 0.42f}, r, 0.008f); }, dark);
    c.Fill([](vec2 p) { return V::Box(p, {0.66f, 0.5f}, {0.11f, 0.05f}, 0.01f); }, glow);
    c.Fill([](vec2 p) { return V::Segment(p, {0.62f, 0.47f}, {0.62f, 0.53f}, 0.007f); }, vec4(0.9f, 0.25f, 0.2f, 1));
    for (float x : {0.6f, 0.72f}) c.Part([x](vec2 p) { return V::Circle(p, {x, 0.33f}, 0.04f); }, vec4(0.85f, 0.82f, 0.75f, 1));
    // Radio waves.
    for (float r : {0.1f, 0.16f})
        c.Fill([r](vec2 p) { return std::max(V::Ring(p, {0.8f, 0.92f}, r, 0.012f), 0.86f - p.x); }, Alpha(glow, 0.8f));
}

}  // namespace

// Returns the sprite's name, or an empty string when registration fails. The accent is not part of
// the name, so a later call with the same id and another accent gets the portrait already painted.
std::string PortraitPainter::Ensure(const std::string& id, const glm::vec4& accent) {
    static std::set<std::string> painted;
    const std::string name = "portrait/" + (id.empty() ? std::string("unknown") : id);
    // The registry is asked as well as the set, so a portrait that is no longer registered is
    // painted again.
    if (painted.count(name) && engine::Sprites::Get(name)) return name;
    VectorCanvas c(kSize);
    Backdrop(c, accent);
    if (id == "tuanzi") Cat(c);
    else if (id == "radio") Radio(c);
    else Person(c, id, StoryCast::Look(id));
    std::vector<uint8_t> rgba;
    c.ToRGBA8(rgba);
    if (!engine::Sprites::Register(name, kSize, kSize, rgba.data())) return {};
    // The name is recorded only after registration succeeds, so a failed portrait is tried again
    // on the next call.
    painted.insert(name);
    return name;
}

}  // namespace game
