#pragma once
// SeabedLoot: one piece of loot lying on the seabed during a dive.
//
// Pieces come from the object pool at dive start (the dive initialises them
// with their definition) and go back when collected or when the dive ends.
// An untaken piece bobs its visual; Collect flies it to the diver over
// 0.4 s of scaled time (following the diver as it swims on), shrinking it,
// and then calls the done callback once. A step in which the diver no
// longer exists moves nothing.

#include <functional>
#include <optional>

#include "Data/Enums.h"
#include "Data/FloatingItemDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SeabedLoot : public engine::Component {
public:
    static constexpr float kFlyTime = 0.4f;

    // --- Authored values ----------------------------------------------------
    engine::Transform* visual = nullptr;  // the model that bobs and shrinks (optional)
    float bob = 0.05f;                    // bob amplitude

    // --- State ---------------------------------------------------------------
    const FloatingItemDefinition* Def = nullptr;  // what the piece grants
    bool Taken = false;                           // the diver has it
    float phase = 0;

    // Resets the piece for a new dive: definition, untaken, random bob phase
    // and yaw, visual at rest.
    void Init(const FloatingItemDefinition* def);
    // Starts the flight to the diver; done(piece) runs when it ends. A piece
    // already taken ignores the call.
    void Collect(engine::Transform* diver, std::function<void(SeabedLoot*)> done);
    // Ends a running flight at once (the dive finishing hides the set, which
    // would freeze it): done(piece) runs now. Nothing when not flying.
    void CompleteNow();
    bool Flying() const { return flying_; }
    // The quality of the piece's relic crate, none without one.
    std::optional<RelicQuality> Quality() const;
    // The quality a dive chest was given (kept here because a seabed piece is
    // not a floating item).
    void SetQuality(std::optional<RelicQuality> q) { quality_ = q; }

    void Update() override;

private:
    engine::Weak<engine::GameObject> diver_;
    std::function<void(SeabedLoot*)> done_;
    glm::vec3 start_{0.0f};
    float flight_ = 0;
    bool flying_ = false;
    std::optional<RelicQuality> quality_;
};

}  // namespace game
