#pragma once
// DiveZone: the underwater set (floor, fish, jellyfish) and the parent of
// the loot a dive places. The set is hidden when the scene sets up and
// shown only while a dive runs.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DiveZone : public engine::Component {
public:
    engine::GameObject* content = nullptr;       // the set, hidden unless diving
    engine::Transform* lootContainer = nullptr;  // parent of placed loot

    engine::Transform* LootContainer() const { return lootContainer; }
    // Shows or hides the set (nothing without one).
    void SetVisible(bool v);
    bool Visible() const;

    void Awake() override;
};

}  // namespace game
