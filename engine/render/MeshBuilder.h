#pragma once
// MeshBuilder: the procedural mesh library (we have no art assets).
//
// Every shape is centred on its local origin, in world units, with outward
// normals and white vertex colours unless a colour is given. Build props by
// combining parts, each with its own transform and colour, into one mesh so
// a whole hut is one draw.

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // Primitives.
    static MeshPtr Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.0f));
    // A box whose edges are rounded with radius (clamped to half the
    // smallest side), segments steps per rounded edge.
    static MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 2,
                              const glm::vec4& color = glm::vec4(1.0f));
    // A cylinder along Y from -height/2 to +height/2; radii may differ
    // (a truncated cone); a radius of 0 leaves that cap out.
    static MeshPtr Cylinder(float radiusBottom, float radiusTop, float height, int segments = 16,
                            const glm::vec4& color = glm::vec4(1.0f));
    static MeshPtr Cylinder(float radius, float height, int segments = 16, const glm::vec4& color = glm::vec4(1.0f)) {
        return Cylinder(radius, radius, height, segments, color);
    }
    static MeshPtr Cone(float radius, float height, int segments = 16, const glm::vec4& color = glm::vec4(1.0f)) {
        return Cylinder(radius, 0.0f, height, segments, color);
    }
    static MeshPtr Sphere(float radius, int segments = 16, int rings = 10, const glm::vec4& color = glm::vec4(1.0f));
    // A capsule along Y of total height (at least 2 * radius).
    static MeshPtr Capsule(float radius, float height, int segments = 12, int rings = 8,
                           const glm::vec4& color = glm::vec4(1.0f));
    // A flat grid in the XZ plane facing +Y.
    static MeshPtr PlaneGrid(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1,
                             const glm::vec4& color = glm::vec4(1.0f));

    // Combining: each part's vertices are transformed and tinted (vertex
    // colour = part colour x the part mesh's own vertex colour).
    struct Part {
        const Mesh* mesh = nullptr;
        glm::mat4 transform{1.0f};
        glm::vec4 color{1.0f};
    };
    static MeshPtr Combine(const std::vector<Part>& parts);
    // Convenience for a part: translate, rotate (Euler degrees), scale.
    static glm::mat4 TRS(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                         const glm::vec3& scale = glm::vec3(1.0f));

    // Faceted copy: every vertex carries its face's normal (the low-poly
    // look); triangles of one flat face share their corners.
    static MeshPtr Flatten(const Mesh& mesh);
};

}  // namespace engine
