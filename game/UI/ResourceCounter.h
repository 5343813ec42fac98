#pragma once
// ResourceCounter: one resource balance at the top of the HUD.
//
// The shown number eases towards the bank's balance (8 × the remaining gap
// per second, snapping once the gap is below 0.5) and reads in short form,
// rounded half to even. A spend tints the number red for 0.35 s, fading
// back; a refusal (Deny) keeps it red for 0.6 s in all — fully red for
// 0.25 s — and shakes it sideways for 0.35 s. Each landing flying icon
// pulses the counter and its icon. Unscaled time.

#include <memory>

#include <glm/vec4.hpp>

#include <glm/vec2.hpp>

#include "Data/Enums.h"
#include "Util/Tween.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class ResourceBank;

class ResourceCounter : public engine::Component {
public:
    static constexpr float kSpendRed = 0.35f;
    static constexpr float kDenyRed = 0.6f;
    static constexpr float kEasePerSecond = 8;

    // --- Authored values ---------------------------------------------------
    ResourceType type = ResourceType::Wood;
    engine::Image* icon = nullptr;
    engine::TextLabel* valueText = nullptr;
    engine::RectTransform* punchTarget = nullptr;  // the counter itself when absent
    glm::vec4 baseColor{1.0f};

    // The flight target of flying icons.
    engine::RectTransform* IconRect() const;
    void OnIconArrived();
    void Deny();

    // The bank's change event (subscribed when the component starts).
    void OnChanged(ResourceType t, double delta);

    double Shown() const { return shown_; }
    float RedTimer() const { return redTimer_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::RectTransform* PunchRect();
    double shown_ = 0;
    bool initialised_ = false;
    float redTimer_ = 0;
    ResourceBank* bank_ = nullptr;
    int subscription_ = 0;
    bool shaking_ = false;
    glm::vec2 shakeBase_{0.0f};
    std::shared_ptr<Tween::Handle> shake_;
};

}  // namespace game
