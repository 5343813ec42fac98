#include "UI/SettingsIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Sprites.h"

namespace game {

namespace {

constexpr int kSize = 96;
constexpr float kPi = std::numbers::pi_v<float>;

// Coverage of a shape given as an inside test over [-1, 1]² (y up), with
// 4 × 4 supersampling so edges come out smooth. The test is a template
// argument: it runs 16 times a pixel, while the game starts.
template <class Inside>
void Paint(const char* name, const Inside& inside) {
    if (engine::Sprites::Get(name)) return;
    std::vector<uint8_t> px(kSize * kSize * 4, 0);
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float x = (col + (sx + 0.5f) / 4) / kSize * 2 - 1;
                    float y = 1 - (row + (sy + 0.5f) / 4) / kSize * 2;  // rows run top to bottom
                    if (inside(x, y)) ++hits;
                }
            uint8_t* p = &px[(row * kSize + col) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(hits * 255 / 16);
        }
    engine::Sprites::Register(name, kSize, kSize, px.data());
}

// Distance from a point to the segment a–b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float ex = x - (ax + t * dx), ey = y - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// The loudspeaker, left of centre: a box and a flaring cone.
bool Speaker(float x, float y) {
    if (x >= -0.78f && x <= -0.42f && std::fabs(y) <= 0.26f) return true;
    if (x >= -0.46f && x <= 0.02f) {
        float half = 0.26f + (x + 0.46f) / 0.48f * 0.38f;
        return std::fabs(y) <= half;
    }
    return false;
}

// An arc of a ring centred left of the speaker's mouth, opening rightwards.
bool Wave(float x, float y, float radius) {
    float cx = x + 0.1f;
    if (cx <= 0) return false;
    float r = std::sqrt(cx * cx + y * y);
    return std::fabs(r - radius) <= 0.075f && std::fabs(std::atan2(y, cx)) <= 0.85f;  // the angle only on the ring
}

// A filled arrow head pointing along (dx, dy) with its tip at (tx, ty).
bool Head(float x, float y, float tx, float ty, float dx, float dy, float length, float half) {
    float along = (tx - x) * dx + (ty - y) * dy;  // distance back from the tip
    float across = std::fabs(-(x - tx) * dy + (y - ty) * dx);
    return along >= 0 && along <= length && across <= half * along / length;
}

// A rounded tab face with a lighter top, registered nine-sliced.
void Tab(const char* name, glm::vec3 top, glm::vec3 bottom) {
    if (engine::Sprites::Get(name)) return;
    const int n = 64;
    const float radius = 18;
    std::vector<uint8_t> px(n * n * 4, 0);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // Distance outside the rounded square (negative inside).
            float x = std::fabs(col + 0.5f - n / 2.0f) - (n / 2.0f - radius);
            float y = std::fabs(row + 0.5f - n / 2.0f) - (n / 2.0f - radius);
            float outside = std::sqrt(std::max(x, 0.0f) * std::max(x, 0.0f) + std::max(y, 0.0f) * std::max(y, 0.0f)) +
                            std::min(std::max(x, y), 0.0f) - radius;
            float a = std::clamp(0.5f - outside, 0.0f, 1.0f);
            glm::vec3 c = top + (bottom - top) * (row / float(n - 1));
            // A thin light rim on the inside edge.
            if (outside > -3) c = c + (glm::vec3(1) - c) * 0.35f;
            uint8_t* p = &px[(row * n + col) * 4];
            p[0] = static_cast<uint8_t>(c.x * 255);
            p[1] = static_cast<uint8_t>(c.y * 255);
            p[2] = static_cast<uint8_t>(c.z * 255);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    engine::Sprites::Register(name, n, n, px.data(), glm::vec4(22));
}

}  // namespace

void SettingsIcons::Ensure() {
    Tab(kTabOn, {1.0f, 0.7f, 0.28f}, {0.93f, 0.5f, 0.12f});
    Tab(kTabOff, {0.36f, 0.43f, 0.55f}, {0.27f, 0.33f, 0.44f});
    Paint(kSoundOn, [](float x, float y) { return Speaker(x, y) || Wave(x, y, 0.42f) || Wave(x, y, 0.7f); });
    Paint(kSoundOff, [](float x, float y) {
        if (Speaker(x, y)) return true;
        // A cross where the waves would be.
        return SegmentDistance(x, y, 0.28f, -0.3f, 0.82f, 0.3f) <= 0.08f ||
               SegmentDistance(x, y, 0.28f, 0.3f, 0.82f, -0.3f) <= 0.08f;
    });
    Paint(kPan, [](float x, float y) {
        // Two bars crossing, each end an arrow head.
        if (std::fabs(x) <= 0.07f && std::fabs(y) <= 0.62f) return true;
        if (std::fabs(y) <= 0.07f && std::fabs(x) <= 0.62f) return true;
        return Head(x, y, 0, 0.92f, 0, 1, 0.36f, 0.3f) || Head(x, y, 0, -0.92f, 0, -1, 0.36f, 0.3f) ||
               Head(x, y, 0.92f, 0, 1, 0, 0.36f, 0.3f) || Head(x, y, -0.92f, 0, -1, 0, 0.36f, 0.3f);
    });
    Paint(kOrbit, [](float x, float y) {
        // Three quarters of a ring, clockwise from the top, ending in a head.
        float r = std::sqrt(x * x + y * y);
        bool ring = false;
        if (std::fabs(r - 0.6f) <= 0.1f) {
            float a = std::atan2(y, x);  // -π..π, 0 to the right
            ring = !(a > 0.15f && a < kPi / 2 + 0.1f);
        }
        return ring || Head(x, y, 0.55f, 0.44f, -0.301f, 0.954f, 0.38f, 0.3f) ||
               (std::fabs(x) <= 0.12f && std::fabs(y) <= 0.12f);
    });
}

}  // namespace game
