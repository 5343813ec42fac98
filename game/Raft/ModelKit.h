#pragma once
// ModelKit: gathers coloured, transformed primitives into one faceted
// low-poly mesh (one draw per model). The raft's decks, plates, posts,
// markers and every building look are assembled with it in code.
//
//   ModelKit k;
//   k.Box({0, 0.5f, 0}, {1, 1, 1}, kWood);
//   k.Cone({0, 1.3f, 0}, 0.8f, 0.6f, kRoof, 6);
//   engine::MeshPtr mesh = k.Build();
//
// Each model also gets a far look (engine::Mesh::farLook), drawn while it
// is small on screen: fine details (rods and fittings a few centimetres
// across) are left out, round parts get fewer facets, and parts added
// under SetLook(Look::Near) / SetLook(Look::Far) belong to one look only,
// so a run of boards can become one slab far away.

#include <vector>

#include "engine/render/MeshBuilder.h"

namespace game {

class ModelKit {
public:
    // Primitives, each centred on `pos` (raft-local metres), turned by
    // Euler degrees. Cylinders and cones stand along Y; `sides` sets the
    // facet count (low numbers give the chunky look).
    void Box(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color, const glm::vec3& euler = {});
    // An upright box without its top and bottom faces, for posts whose
    // ends are buried in what they join.
    void Post(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color);
    // Only the top face of a box, for a layer whose sides would stand
    // hidden in what it lies on.
    void Top(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color);
    void Cylinder(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides = 8,
                  const glm::vec3& euler = {});
    void Frustum(const glm::vec3& pos, float radiusBottom, float radiusTop, float height, const glm::vec4& color,
                 int sides = 8, const glm::vec3& euler = {});
    void Cone(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides = 8,
              const glm::vec3& euler = {});
    void Sphere(const glm::vec3& pos, float radius, const glm::vec4& color, const glm::vec3& euler = {},
                const glm::vec3& stretch = glm::vec3(1.0f));

    // Which look the parts added from now on belong to.
    enum class Look { Both, Near, Far };
    void SetLook(Look look) { look_ = look; }

    // A box the far look fills solidly (engine::Mesh::occluder).
    void SetFarOccluder(const glm::vec3& pos, const glm::vec3& size) { farOccluder_ = {pos, size * 0.5f}; }

    bool Empty() const { return parts_.empty(); }
    // The combined, faceted mesh; an empty kit gives a tiny box so a
    // renderer always has something valid to hold.
    // The far look is attached when it saves triangles.
    engine::MeshPtr Build() const;

private:
    struct Piece {
        engine::MeshPtr unit;
        engine::MeshPtr farUnit;  // fewer facets far away (or the same)
        glm::mat4 transform;
        glm::vec4 color;
        Look look;
    };
    void Add(const engine::MeshPtr& unit, const engine::MeshPtr& farUnit, const glm::mat4& m, const glm::vec4& color);
    // Too small to read once the model is far away.
    static bool FineDetail(const Piece& p);

    std::vector<Piece> parts_;
    Look look_ = Look::Both;
    engine::Bounds farOccluder_{glm::vec3(0.0f), glm::vec3(-1.0f)};
};

}  // namespace game
