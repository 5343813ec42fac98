#pragma once
// DiveZone: the underwater set (floor, fish, jellyfish) and the parent of
// the loot a dive places. The set is hidden when the scene sets up and
// shown only while a dive runs; its floor and creatures are made when it
// is first shown (dressSet), so starting the game does not wait for them.

#include <functional>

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
    // Makes the set's floor, rocks and creatures under `content`; called
    // once, the first time the set is shown.
    std::function<void(engine::Scene& scene, engine::Transform& content)> dressSet;

    engine::Transform* LootContainer() const { return lootContainer; }
    // Shows or hides the set (nothing without one).
    void SetVisible(bool v);
    bool Visible() const;

    void Awake() override;

private:
    bool dressed_ = false;
};

}  // namespace game
