#include "engine/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kOpen = std::numeric_limits<float>::infinity();
// Clip w below this: at or behind the eye, where projecting means nothing.
constexpr float kMinW = 1e-4f;
constexpr int kPixelsPerCell = 4;
constexpr int kMaxCells = 320;

// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
glm::vec3 Corner(const Bounds& b, int i) {
    return b.center + b.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
}

// floor as an int, far-off values held to just outside 0..limit
// (a corner near the eye projects very far).
int Floor(float v, int limit) { return static_cast<int>(std::floor(std::clamp(v, -1.0f, static_cast<float>(limit) + 1.0f))); }

}  // namespace

void OcclusionBuffer::Begin(const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& forward, bool perspective,
                            int width, int height) {
    viewProjection_ = viewProjection;
    eye_ = eye;
    forward_ = forward;
    perspective_ = perspective;
    width = std::max(width, 1);
    height = std::max(height, 1);
    w_ = std::clamp(width / kPixelsPerCell, 1, kMaxCells);
    h_ = std::clamp(static_cast<int>(std::lround(static_cast<double>(height) * w_ / width)), 1, kMaxCells);
    boxes_ = 0;
    corners_.assign(static_cast<size_t>(w_ + 1) * static_cast<size_t>(h_ + 1), kOpen);
    cells_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), kOpen);
}

void OcclusionBuffer::AddBox(const glm::mat4& model, const Bounds& box) {
    if (w_ == 0 || box.extents.x < 0.0f || box.extents.y < 0.0f || box.extents.z < 0.0f) return;
    const glm::mat4 toClip = viewProjection_ * model;
    glm::vec3 world[8];
    Projected screen[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 local(Corner(box, i), 1.0f);
        world[i] = glm::vec3(model * local);
        if (!Project(toClip * local, screen[i])) return;
    }
    ++boxes_;
    const glm::vec3 centre = glm::vec3(model * glm::vec4(box.center, 1.0f));
    // Each face as four corners round its edge.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        const glm::vec3 mid = (world[f[0]] + world[f[1]] + world[f[2]] + world[f[3]]) * 0.25f;
        glm::vec3 n = glm::cross(world[f[1]] - world[f[0]], world[f[3]] - world[f[0]]);
        if (glm::dot(n, mid - centre) < 0.0f) n = -n;
        const float towards = perspective_ ? glm::dot(n, eye_ - mid) : -glm::dot(n, forward_);
        if (towards <= 0.0f) continue;  // its back: the front covers the same cells, nearer
        const Projected q[4] = {screen[f[0]], screen[f[1]], screen[f[2]], screen[f[3]]};
        Face(q);
    }
}

bool OcclusionBuffer::Project(const glm::vec4& c, Projected& out) const {
    if (c.w < kMinW) return false;
    out = {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w_), (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(h_), c.z / c.w};
    return true;
}

void OcclusionBuffer::Face(const Projected* q) {
    // Edges as a x + b y + c >= 0 inside, whichever way round the quad runs
    // on screen.
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (!(std::fabs(area) > 1e-6f)) return;  // edge-on (or not a number)
    const float s = area > 0.0f ? 1.0f : -1.0f;
    float ea[4], eb[4], ec[4];
    bool owns[4];
    for (int i = 0; i < 4; ++i) {
        const Projected& p = q[i];
        const Projected& n = q[(i + 1) % 4];
        ea[i] = -(n.y - p.y) * s;
        eb[i] = (n.x - p.x) * s;
        ec[i] = -(ea[i] * p.x + eb[i] * p.y);
        // A point exactly on an edge two faces share belongs to one of them.
        owns[i] = ea[i] > 0.0f || (ea[i] == 0.0f && eb[i] > 0.0f);
    }
    // Depth over the face's plane: z = dzdx x + dzdy y + z0.
    const float ux = q[1].x - q[0].x, uy = q[1].y - q[0].y, uz = q[1].z - q[0].z;
    const float vx = q[3].x - q[0].x, vy = q[3].y - q[0].y, vz = q[3].z - q[0].z;
    const float det = ux * vy - uy * vx;
    if (!(std::fabs(det) > 1e-6f)) return;
    const float dzdx = (uz * vy - uy * vz) / det, dzdy = (ux * vz - uz * vx) / det;
    const float z0 = q[0].z - dzdx * q[0].x - dzdy * q[0].y;

    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    // The cell corners inside, on the (w + 1) x (h + 1) corner grid.
    const int x0 = std::max(0, Floor(minX, w_)), x1 = std::min(w_, Floor(maxX, w_));
    const int y0 = std::max(0, Floor(minY, h_)), y1 = std::min(h_, Floor(maxY, h_));
    const size_t stride = static_cast<size_t>(w_ + 1);
    for (int y = y0; y <= y1; ++y) {
        const float fy = static_cast<float>(y);
        float* row = &corners_[static_cast<size_t>(y) * stride];
        for (int x = x0; x <= x1; ++x) {
            const float fx = static_cast<float>(x);
            bool inside = true;
            for (int i = 0; i < 4 && inside; ++i) {
                const float e = ea[i] * fx + eb[i] * fy + ec[i];
                inside = e > 0.0f || (e == 0.0f && owns[i]);
            }
            if (inside) row[x] = std::min(row[x], dzdx * fx + dzdy * fy + z0);
        }
    }
}

void OcclusionBuffer::Finish() {
    if (boxes_ == 0) return;
    const size_t stride = static_cast<size_t>(w_ + 1);
    for (int y = 0; y < h_; ++y) {
        const float* lo = &corners_[static_cast<size_t>(y) * stride];
        const float* hi = lo + stride;
        float* out = &cells_[static_cast<size_t>(y) * static_cast<size_t>(w_)];
        for (int x = 0; x < w_; ++x) out[x] = std::max(std::max(lo[x], lo[x + 1]), std::max(hi[x], hi[x + 1]));
    }
}

bool OcclusionBuffer::Hides(const Bounds& worldBox) const {
    if (boxes_ == 0) return false;
    float x0 = kOpen, x1 = -kOpen, y0 = kOpen, y1 = -kOpen, nearest = kOpen;
    for (int i = 0; i < 8; ++i) {
        Projected p;
        if (!Project(viewProjection_ * glm::vec4(Corner(worldBox, i), 1.0f), p)) return false;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        nearest = std::min(nearest, p.z);
    }
    if (!std::isfinite(x0 + x1 + y0 + y1 + nearest)) return false;
    // Every cell the rectangle touches; off the grid nothing shows anyway.
    const int cx0 = std::max(0, Floor(x0, w_)), cx1 = std::min(w_ - 1, Floor(x1, w_));
    const int cy0 = std::max(0, Floor(y0, h_)), cy1 = std::min(h_ - 1, Floor(y1, h_));
    if (cx0 > cx1 || cy0 > cy1) return false;
    for (int y = cy0; y <= cy1; ++y) {
        const float* row = &cells_[static_cast<size_t>(y) * static_cast<size_t>(w_)];
        for (int x = cx0; x <= cx1; ++x)
            if (!(row[x] < nearest)) return false;
    }
    return true;
}

}  // namespace engine
