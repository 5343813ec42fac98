/*
 * Flies a pooled icon along a path fixed at launch. Fly picks the random burst point and duration
 * once, then one tween feeds its progress to the pure functions PositionAt and SizeAt, which split
 * at k = 0.3 and agree there, so the icon neither jumps nor changes size abruptly.
 */
#include "UI/FlyingIcon.h"

#include <algorithm>
#include <cmath>

#include "Util/PrefabPool.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

glm::vec2 FlyingIcon::PositionAt(float k, glm::vec2 from, glm::vec2 burst, glm::vec2 to) {
    if (k < 0.3f) {
        float c = std::clamp(Tween::Evaluate(Ease::OutCubic, k / 0.3f), 0.0f, 1.0f);
        return from + (burst - from) * c;
    }
    float c = Tween::Evaluate(Ease::InQuad, (k - 0.3f) / 0.7f);
    // The control point of a quadratic Bézier sits above the burst point. At c = 0 the curve is
    // exactly at `burst` and at c = 1 exactly at `to`; halfway, the raised control adds 60 px of
    // height.
    glm::vec2 control = burst + glm::vec2(0, 120);
    return (1 - c) * (1 - c) * burst + 2 * c * (1 - c) * control + c * c * to;
}

float FlyingIcon::SizeAt(float k) {
    if (k < 0.3f) return 0.3f + 0.8f * std::clamp(Tween::Evaluate(Ease::OutCubic, k / 0.3f), 0.0f, 1.0f);
    float c = Tween::Evaluate(Ease::InQuad, (k - 0.3f) / 0.7f);
    return 1.1f - 0.5f * std::clamp(c, 0.0f, 1.0f);
}

void FlyingIcon::Fly(const engine::Sprite* sprite, glm::vec2 from, glm::vec2 to, float delay,
                     std::function<void()> arrived) {
    if (image) image->SetSprite(sprite);
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition(from);
    // Zero scale keeps the icon unseen until the tween's first step, which matters while `delay`
    // runs.
    transform().SetLocalScale(glm::vec3(0.0f));
    transform().SetLocalEulerAngles({0, 0, 0});
    transform().SetAsLastSibling();
    glm::vec2 burst = from + 90.0f * engine::Random::InsideUnitCircle() + glm::vec2(0, 40);
    float duration = 0.75f + engine::Random::Range(0.0f, 0.2f);
    engine::Weak<FlyingIcon> self(this);
    Tween::Run(
        duration,
        [self, from, burst, to](float k) {
            FlyingIcon* f = self.Get();
            if (!f) return;
            engine::RectTransform::Of(f->gameObject()).SetAnchoredPosition(PositionAt(k, from, burst, to));
            f->transform().SetLocalScale(glm::vec3(SizeAt(k)));
            f->transform().SetLocalEulerAngles({0, 0, 15.0f * std::sin(12.0f * k)});
        },
        Ease::Linear,
        [self, arrived] {
            // The callback runs before the icon is looked up, so it does not depend on the icon
            // still existing.
            if (arrived) arrived();
            if (FlyingIcon* f = self.Get()) PrefabPool::Release(engine::Weak<engine::GameObject>(&f->gameObject()));
        },
        delay, true, this);
}

}  // namespace game
