#pragma once
// ModelKit: gathers coloured, transformed primitives into one faceted
// low-poly mesh (one draw per model). The raft's decks, plates, posts,
// markers and every building look are assembled with it in code.
//
//   ModelKit k;
//   k.Box({0, 0.5f, 0}, {1, 1, 1}, kWood);
//   k.Cone({0, 1.3f, 0}, 0.8f, 0.6f, kRoof, 6);
//   engine::MeshPtr mesh = k.Build();

#include <vector>

#include "engine/render/MeshBuilder.h"

namespace game {

class ModelKit {
public:
    // Primitives, each centred on `pos` (raft-local metres), turned by
    // Euler degrees. Cylinders and cones stand along Y; `sides` sets the
    // facet count (low numbers give the chunky look).
    void Box(const glm::vec3& pos, const glm::vec3& size, const glm::vec4& color, const glm::vec3& euler = {});
    void Cylinder(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides = 8,
                  const glm::vec3& euler = {});
    void Frustum(const glm::vec3& pos, float radiusBottom, float radiusTop, float height, const glm::vec4& color,
                 int sides = 8, const glm::vec3& euler = {});
    void Cone(const glm::vec3& pos, float radius, float height, const glm::vec4& color, int sides = 8,
              const glm::vec3& euler = {});
    void Sphere(const glm::vec3& pos, float radius, const glm::vec4& color, const glm::vec3& euler = {},
                const glm::vec3& stretch = glm::vec3(1.0f));

    bool Empty() const { return parts_.empty(); }
    // The combined, faceted mesh; an empty kit gives a tiny box so a
    // renderer always has something valid to hold.
    engine::MeshPtr Build() const;

private:
    void Add(const engine::MeshPtr& unit, const glm::mat4& m, const glm::vec4& color);

    std::vector<engine::MeshPtr> keep_;  // unit meshes referenced by parts_
    std::vector<engine::MeshBuilder::Part> parts_;
};

}  // namespace game
