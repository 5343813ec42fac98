/*
 * Takes a piece from resting, through its flight to the diver, to taken with the flight over. Init
 * brings a reused piece back to rest, Collect starts the flight, and both Update and outside
 * callers end it through CompleteNow, so one Collect gives at most one callback.
 */
#include "Diving/SeabedLoot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void SeabedLoot::Init(const FloatingItemDefinition* def) {
    Def = def;
    Taken = false;
    flying_ = false;
    // A callback left from an earlier use is dropped without being run.
    done_ = nullptr;
    quality_.reset();
    phase = engine::Random::Value() * 10;
    transform().SetRotation(engine::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
    transform().SetLocalScale(glm::vec3(1.0f));
    if (visual) {
        visual->SetLocalPosition(glm::vec3(0.0f));
        visual->SetLocalScale(glm::vec3(1.0f));
    }
}

std::optional<RelicQuality> SeabedLoot::Quality() const { return quality_; }

void SeabedLoot::Collect(engine::Transform* diver, std::function<void(SeabedLoot*)> done) {
    if (Taken) return;
    Taken = true;
    // Held weakly, so a diver destroyed in mid-flight reads as null in Update.
    diver_ = engine::Weak<engine::GameObject>(diver ? &diver->gameObject() : nullptr);
    done_ = std::move(done);
    start_ = transform().Position();
    flight_ = 0;
    flying_ = true;
}

void SeabedLoot::Update() {
    if (!Taken) {
        if (visual)
            visual->SetLocalPosition(glm::vec3(0, 1, 0) * bob *
                                     std::sin(1.6f * static_cast<float>(engine::Time::TimeSinceStart()) + phase));
        return;
    }
    if (!flying_) return;
    engine::GameObject* diverObject = diver_.Get();
    if (!diverObject) return;
    engine::Transform* diver = &diverObject->transform();
    flight_ += engine::Time::DeltaTime();
    const float k = std::clamp(flight_ / kFlyTime, 0.0f, 1.0f);
    const glm::vec3 to = diver->Position() + glm::vec3(0, 0.4f, 0);
    // Squaring k makes a slow start: after 0.2 s the piece has covered a quarter of the way.
    transform().SetPosition(glm::mix(start_, to, std::min(k * k, 1.0f)));
    engine::Transform& shrink = visual ? *visual : transform();
    shrink.SetLocalScale(glm::vec3(1 - 0.7f * k));
    if (k >= 1) CompleteNow();
}

void SeabedLoot::CompleteNow() {
    if (!flying_) return;
    // State is cleared before the call, because the callback may reuse this piece through Init and
    // later writes would spoil that.
    flying_ = false;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(this);
}

}  // namespace game
