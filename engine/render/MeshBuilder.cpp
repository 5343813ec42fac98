/*
 * Builds triangle meshes for basic shapes and derives new meshes from existing ones. The shapes
 * lay vertices out in rows or rings and join neighbours by index, wound so that cross(b - a, c -
 * a) points outwards. TRS makes matrices of the kind Combine applies to its parts, and Flatten
 * rebuilds a mesh with one normal per flat face. Each function that returns a mesh ends in
 * MarkChanged(), so its bounds are ready for use.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

void Finish(Mesh& m, const glm::vec4& color) {
    m.colors.assign(m.positions.size(), color);
    // resize only adds what is missing, so uvs a shape has already set would survive.
    m.uvs.resize(m.positions.size(), glm::vec2(0.0f));
    m.MarkChanged();
}

// Axis sample points for a rounded box side: flat middle plus `seg` steps
// into each rounded edge.
std::vector<float> AxisSamples(float half, float radius, int seg) {
    std::vector<float> out;
    float inner = half - radius;
    if (radius <= 1e-6f || seg <= 0) return {-half, half};
    // With half 1, radius 0.25 and seg 2 this gives -1, -0.875, -0.75; the next lines add 0.75,
    // then 0.875 and 1. The gap from -0.75 to 0.75 is the flat middle.
    for (int i = 0; i <= seg; ++i) out.push_back(-half + radius * static_cast<float>(i) / static_cast<float>(seg));
    // When the radius takes up the whole half length, inner is 0 and the first loop already ended
    // there, so the point is not added twice.
    if (inner > 1e-6f) out.push_back(inner);
    for (int i = 1; i <= seg; ++i) out.push_back(inner + radius * static_cast<float>(i) / static_cast<float>(seg));
    out.erase(std::unique(out.begin(), out.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }), out.end());
    return out;
}

}  // namespace

MeshPtr MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments, const glm::vec4& color) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 half = glm::abs(size) * 0.5f;
    // The radius cannot exceed the shortest half side; beyond that, the inner box would turn
    // inside out and the clamp below would get reversed limits.
    float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    glm::vec3 inner = half - glm::vec3(r);
    // Faces: normal axis, u axis, v axis with cross(u, v) = normal.
    struct Face { glm::vec3 n, u, v; };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // Each axis has a single non-zero component, so the dot product with its absolute value
        // picks the matching half length, whatever the axis's sign.
        float hu = glm::dot(glm::abs(f.u), half), hv = glm::dot(glm::abs(f.v), half);
        float hn = glm::dot(glm::abs(f.n), half);
        std::vector<float> us = AxisSamples(hu, r, segments), vs = AxisSamples(hv, r, segments);
        // Each face gets its own vertices. With no radius this keeps the edges sharp, as the same
        // corner needs a different normal on each face.
        auto base = static_cast<uint32_t>(m->positions.size());
        for (float vv : vs)
            for (float uu : us) {
                glm::vec3 p = f.n * hn + f.u * uu + f.v * vv;
                if (r > 1e-6f) {
                    // q is the nearest point of the box shrunk by r, and the vertex is placed at
                    // distance r from it. In a box of size 2 with radius 0.25, the corner (1, 1,
                    // 1) has q = (0.75, 0.75, 0.75) and moves to about 0.894 on each axis. Points
                    // in the flat middle stay where they are. Two faces compute the same position
                    // and normal along their common edge, so the rounding shows no seam.
                    glm::vec3 q = glm::clamp(p, -inner, inner);
                    glm::vec3 d = p - q;
                    float len = glm::length(d);
                    glm::vec3 n = len > 1e-6f ? d / len : f.n;
                    m->positions.push_back(q + n * r);
                    m->normals.push_back(n);
                } else {
                    m->positions.push_back(p);
                    m->normals.push_back(f.n);
                }
            }
        auto nu = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (uint32_t i = 0; i + 1 < nu; ++i) {
                // b lies one step along u from a, and d one row along v. Since cross(u, v) is the
                // face normal, a, b, c and a, c, d both face outwards.
                uint32_t a = base + j * nu + i, b = a + 1, c = a + 1 + nu, d = a + nu;
                m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
            }
    }
    Finish(*m, color);
    return m;
}

MeshPtr MeshBuilder::Box(const glm::vec3& size, const glm::vec4& color) { return RoundedBox(size, 0.0f, 0, color); }

MeshPtr MeshBuilder::Cylinder(float rb, float rt, float height, int segments, const glm::vec4& color) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(segments, 3);
    float h2 = height * 0.5f;
    // The normal's upward part for a tapering side. For rb 1, rt 0 and height 2 it is 0.5, and (1,
    // 0.5) is perpendicular to the side's direction (-1, 2).
    float slope = height > 1e-6f ? (rb - rt) / height : 0.0f;
    // Side: a ring of vertex pairs (the seam vertex repeats).
    for (int i = 0; i <= n; ++i) {
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        float c = std::cos(t), s = std::sin(t);
        glm::vec3 nrm = glm::normalize(glm::vec3(c, slope, s));
        m->positions.push_back({rb * c, -h2, rb * s});
        m->positions.push_back({rt * c, h2, rt * s});
        m->normals.push_back(nrm);
        m->normals.push_back(nrm);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
        uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        m->indices.insert(m->indices.end(), {b0, t0, t1, b0, t1, b1});
    }
    auto cap = [&](float r, float y, bool top) {
        // A radius of about zero, such as a cone's tip, needs no cap.
        if (r <= 1e-6f) return;
        auto center = static_cast<uint32_t>(m->positions.size());
        glm::vec3 nrm(0, top ? 1.0f : -1.0f, 0);
        // Caps repeat the rim positions in vertices of their own, because their normals point
        // straight up or down instead of sideways.
        m->positions.push_back({0, y, 0});
        m->normals.push_back(nrm);
        for (int i = 0; i <= n; ++i) {
            float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            m->positions.push_back({r * std::cos(t), y, r * std::sin(t)});
            m->normals.push_back(nrm);
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            uint32_t p0 = center + 1 + i, p1 = p0 + 1;
            // Angles run from +X towards +Z, so the top needs the reverse order to face up while
            // the bottom takes the rim in order.
            if (top) m->indices.insert(m->indices.end(), {center, p1, p0});
            else m->indices.insert(m->indices.end(), {center, p0, p1});
        }
    };
    cap(rt, h2, true);
    cap(rb, -h2, false);
    Finish(*m, color);
    return m;
}

namespace {
// Latitude rings from the south pole to the north pole; `yOffset` shifts the
// southern and northern halves apart (0 for a sphere).
MeshPtr LatLong(float radius, int segments, int rings, float yOffset, const glm::vec4& color) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(segments, 3);
    int rr = std::max(rings, 2);
    // An even ring count puts one row exactly on the equator, where the two halves meet; 5 rings
    // become 6.
    if (rr % 2) ++rr;
    std::vector<std::pair<float, float>> lat;  // (angle, y offset)
    // Both loops include the equator. In a capsule those two rows sit at -yOffset and +yOffset,
    // and the quads between them form the straight side. With 6 rings that makes 8 rows; a sphere
    // drops one and keeps 7.
    for (int j = 0; j <= rr / 2; ++j) lat.push_back({-kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rr), -yOffset});
    for (int j = rr / 2; j <= rr; ++j) lat.push_back({-kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rr), yOffset});
    if (yOffset <= 0.0f) lat.erase(lat.begin() + rr / 2);  // sphere: no doubled equator
    for (const auto& [phi, off] : lat)
        for (int i = 0; i <= n; ++i) {
            float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            // The cosine of a rounded kPi / 2 is not quite 0. Forcing 0 makes a pole row's
            // vertices coincide, so its extra triangles have no area and Flatten can drop them.
            float cp = std::abs(phi) > kPi / 2 - 1e-5f ? 0.0f : std::cos(phi);  // exact poles
            glm::vec3 d(cp * std::cos(t), std::sin(phi), cp * std::sin(t));
            m->positions.push_back(d * radius + glm::vec3(0, off, 0));
            m->normals.push_back(d);
        }
    auto row = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j + 1 < lat.size(); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            // b is the vertex above a on the next latitude and d the next one around, which makes
            // the triangles face outwards.
            uint32_t a = j * row + i, b = a + row, c = b + 1, d = a + 1;
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    Finish(*m, color);
    return m;
}
}  // namespace

MeshPtr MeshBuilder::Sphere(float radius, int segments, int rings, const glm::vec4& color) {
    return LatLong(radius, segments, rings, 0.0f, color);
}

MeshPtr MeshBuilder::Capsule(float radius, float height, int segments, int rings, const glm::vec4& color) {
    // height includes both round ends: radius 0.5 and height 2 leave a straight part of 1, so the
    // halves shift by 0.5 each and the top lies at 1. A height below twice the radius gives a
    // plain sphere of that radius.
    float cyl = std::max(height - 2.0f * radius, 0.0f);
    return LatLong(radius, segments, rings, cyl * 0.5f, color);
}

MeshPtr MeshBuilder::PlaneGrid(float sizeX, float sizeZ, int cellsX, int cellsZ, const glm::vec4& color) {
    auto m = std::make_shared<Mesh>();
    int cx = std::max(cellsX, 1), cz = std::max(cellsZ, 1);
    for (int j = 0; j <= cz; ++j)
        for (int i = 0; i <= cx; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cx), v = static_cast<float>(j) / static_cast<float>(cz);
            // The grid is centred on the origin in the XZ plane, while the uvs run from 0 to 1
            // once across the whole of it.
            m->positions.push_back({(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    auto row = static_cast<uint32_t>(cx + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(cz); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(cx); ++i) {
            // b is one row further along +Z and c one step along +X from there; cross(Z, X) is +Y,
            // so the grid faces up.
            uint32_t a = j * row + i, b = a + row, c = b + 1, d = a + 1;
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    m->colors.assign(m->positions.size(), color);
    m->MarkChanged();
    return m;
}

glm::mat4 MeshBuilder::TRS(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    // Read from right to left: a point is scaled first, then rotated, then moved.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Euler(eulerDegrees)) *
           glm::scale(glm::mat4(1.0f), scale);
}

MeshPtr MeshBuilder::Combine(const std::vector<Part>& parts) {
    auto m = std::make_shared<Mesh>();
    // Room for all of it at once: grown part by part, a big model's arrays
    // were reallocated (and their pages touched afresh) a dozen times.
    size_t vertices = 0, indices = 0;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        vertices += part.mesh->positions.size();
        // Rounded down to whole triangles, as the copy loop below ignores leftover indices: 7
        // count as 6.
        indices += part.mesh->indices.size() / 3 * 3;
    }
    m->positions.reserve(vertices);
    m->normals.reserve(vertices);
    m->colors.reserve(vertices);
    m->uvs.reserve(vertices);
    m->indices.reserve(indices);
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const Mesh& src = *part.mesh;
        // A part's indices count from its own first vertex, so they are shifted by the number of
        // vertices already merged.
        auto base = static_cast<uint32_t>(m->positions.size());
        // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching X by
        // 2 turns the normal direction (1, 1, 0) into (0.5, 1, 0), where the plain matrix would
        // give (2, 1, 0).
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        for (size_t i = 0; i < src.positions.size(); ++i) {
            m->positions.push_back(glm::vec3(part.transform * glm::vec4(src.positions[i], 1.0f)));
            glm::vec3 n = i < src.normals.size() ? src.normals[i] : glm::vec3(0, 1, 0);
            glm::vec3 tn = nm * n;
            float len = glm::length(tn);
            m->normals.push_back(len > 1e-8f ? tn / len : glm::vec3(0, 1, 0));
            // Missing streams are filled in per vertex with the defaults up, white and 0, so parts
            // with and without them can be mixed.
            m->colors.push_back(part.color * (i < src.colors.size() ? src.colors[i] : glm::vec4(1.0f)));
            m->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : glm::vec2(0.0f));
        }
        // A mirroring transform flips the winding; keep faces outward.
        bool flip = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (flip) std::swap(b, c);
            m->indices.insert(m->indices.end(), {base + a, base + b, base + c});
        }
    }
    // Only vertex streams and indices are merged. The far look, its tint and the occluder keep
    // their defaults, so a caller that wants them sets them on the result.
    m->MarkChanged();
    return m;
}

MeshPtr MeshBuilder::Flatten(const Mesh& src) {
    auto m = std::make_shared<Mesh>();
    // Triangles without area are left out. Triangles of one flat face (a
    // box side, a facet of a cylinder) share
    // their corners: the same look with fewer vertices to transform. The
    // key is the corner's exact position, colour and uv and its face normal
    // rounded to 1e-4, so only truly coplanar neighbours merge.
    struct Key {
        glm::vec3 p;
        glm::ivec3 n;
        glm::vec4 c;
        glm::vec2 uv;
    };
    auto hashOf = [](const Key& k) {
        auto mix = [](uint64_t h, uint32_t bits) { return (h ^ bits) * 1099511628211ull; };
        auto bitsOf = [](float v) {
            uint32_t b;
            // Copying the bytes reads the float's bit pattern without breaking the aliasing rules.
            std::memcpy(&b, &v, sizeof b);
            return b;
        };
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 3; ++i) h = mix(h, bitsOf(k.p[i]));
        for (int i = 0; i < 3; ++i) h = mix(h, static_cast<uint32_t>(k.n[i]));
        for (int i = 0; i < 4; ++i) h = mix(h, bitsOf(k.c[i]));
        for (int i = 0; i < 2; ++i) h = mix(h, bitsOf(k.uv[i]));
        // The slot comes from the low bits, but multiplication carries differences only upwards.
        // Floats like 0.5 and 1.0 differ only in high bits, so without this fold many keys would
        // land in the same slot.
        return h ^ (h >> 29);
    };
    // An open-addressed table of vertex numbers + 1 (0: empty), at least
    // twice the corners: building a model's meshes at start-up made one
    // allocation per corner with a node-based map.
    size_t slots = 16;
    while (slots < src.indices.size() * 2) slots <<= 1;
    std::vector<uint32_t> table(slots, 0u);
    std::vector<glm::ivec3> normalKeys;  // per vertex made, to compare keys
    m->indices.reserve(src.indices.size());
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        uint32_t id[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
        // A triangle with an index past the vertex list is skipped whole, before any position is
        // read.
        if (id[0] >= src.positions.size() || id[1] >= src.positions.size() || id[2] >= src.positions.size()) continue;
        glm::vec3 n = glm::cross(src.positions[id[1]] - src.positions[id[0]], src.positions[id[2]] - src.positions[id[0]]);
        float len = glm::length(n);
        if (len <= 1e-12f) continue;  // no area (a sphere's pole rows): draws nothing
        n /= len;
        // Used only for comparing: a component of 0.70711 becomes 7071. The vertex itself stores
        // the unrounded normal of the triangle that first created it.
        const glm::ivec3 nq(glm::round(n * 10000.0f));
        for (uint32_t k : id) {
            const Key key{src.positions[k], nq, k < src.colors.size() ? src.colors[k] : glm::vec4(1.0f),
                          k < src.uvs.size() ? src.uvs[k] : glm::vec2(0.0f)};
            size_t slot = static_cast<size_t>(hashOf(key)) & (slots - 1);
            uint32_t found = 0;
            // Walks on from the hashed slot until it meets an equal key or an empty slot. The
            // table is at most half full, so an empty slot always exists and the loop ends.
            while (uint32_t v = table[slot]) {
                const uint32_t at = v - 1;
                if (m->positions[at] == key.p && normalKeys[at] == key.n && m->colors[at] == key.c && m->uvs[at] == key.uv) {
                    found = v;
                    break;
                }
                slot = (slot + 1) & (slots - 1);
            }
            if (!found) {
                found = static_cast<uint32_t>(m->positions.size()) + 1;
                // Without a match the walk stopped at an empty slot, so slot is where the new
                // vertex belongs.
                table[slot] = found;
                m->positions.push_back(key.p);
                m->normals.push_back(n);
                m->colors.push_back(key.c);
                m->uvs.push_back(key.uv);
                // Must grow in step with the positions, since both are read with the same vertex
                // number. A one-coloured box ends up with 24 vertices for its 36 corners, four per
                // side.
                normalKeys.push_back(key.n);
            }
            m->indices.push_back(found - 1);
        }
    }
    // Flattened meshes are kept for the whole run (models, scenery): not
    // with the spare room their arrays grew into.
    m->positions.shrink_to_fit();
    m->normals.shrink_to_fit();
    m->colors.shrink_to_fit();
    m->uvs.shrink_to_fit();
    m->indices.shrink_to_fit();
    m->MarkChanged();
    return m;
}

}  // namespace engine
