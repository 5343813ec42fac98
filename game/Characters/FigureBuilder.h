#pragma once
// FigureBuilder: low-poly animated figures made from MeshBuilder shapes.
//
// A person is a root with a "Body" joint (hips) carrying "Torso", "Head",
// "ArmL", "ArmR" (with a "Hand" point at the end of the right arm), "LegL"
// and "LegR"; a shark is a root with "Body" carrying "Tail", "Jaw", "FinL"
// and "FinR". Each joint is a child transform, the meshes hang under the
// joints, and the root gets a ClipPlayer with the procedural clips and a
// CharacterAnimator whose hand is the "Hand" point. The figure's feet (a
// shark's belly) sit at the root's origin; a person faces +Z, and its face
// (eyes, brows, nose, mouth) is part of the head mesh. Far away a person
// is drawn with plainer shapes (engine::Mesh::farLook) and without hands.

#include <string>

#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class FigureBuilder {
public:
    // Colours of a person.
    struct Palette {
        glm::vec4 shirt{0.25f, 0.5f, 0.8f, 1};
        glm::vec4 trousers{0.3f, 0.27f, 0.22f, 1};
        glm::vec4 skin{0.95f, 0.78f, 0.62f, 1};
        glm::vec4 hair{0.2f, 0.14f, 0.1f, 1};
        bool hat = false;
        glm::vec4 hatColor{0.9f, 0.8f, 0.45f, 1};
        // Face extras: round glasses, a full beard (in `hair`), an eye patch.
        bool glasses = false;
        bool beard = false;
        bool eyePatch = false;
    };

    // The head's mesh: the skin sphere with eyes, brows, nose and mouth on
    // its +Z side (and the palette's extras) as one faceted mesh, so a face
    // costs no extra draw. Centred on the head joint, chin near y = 0.
    static engine::MeshPtr Head(const Palette& palette);
    // The head as it is drawn far away: skin, hair, a dark band for the
    // eyes (and the beard).
    static engine::MeshPtr FarHead(const Palette& palette);

    static engine::GameObject* Person(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                      const Palette& palette);
    static engine::GameObject* Person(engine::Scene& scene, const std::string& name, engine::Transform* parent) {
        return Person(scene, name, parent, Palette{});
    }
    static engine::GameObject* Shark(engine::Scene& scene, const std::string& name, engine::Transform* parent);
};

}  // namespace game
