/*
 * Plays one pop, rise and fade on a pooled label. Play sets position, text and colour straight
 * away and leaves the rest to a single tween. The tween's callbacks work from copied values and a
 * weak reference, so they do nothing once the component is gone, and its end callback hands the
 * object back to PrefabPool.
 */
#include "UI/FloatingText.h"

#include "Util/PrefabPool.h"
#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

void FloatingText::Play(glm::vec2 anchored, const std::string& text, const glm::vec4& color, float scale) {
    engine::RectTransform& rt = engine::RectTransform::Of(gameObject());
    rt.SetAnchoredPosition(anchored);
    transform().SetAsLastSibling();
    if (label) {
        label->SetText(text);
        label->SetColor({color.x, color.y, color.z, 1});
    }
    float drift = engine::Random::Range(-25.0f, 25.0f);
    engine::Weak<FloatingText> self(this);
    float riseBy = rise;
    float alpha = color.w;
    Tween::Run(
        duration,
        [self, anchored, drift, riseBy, scale, alpha](float k) {
            FloatingText* f = self.Get();
            if (!f) return;
            // OutBack overshoots, so the text briefly grows past `scale` before settling; k =
            // 0.075 feeds it 0.5.
            float s = scale * (k < 0.15f ? Tween::Evaluate(Ease::OutBack, k / 0.15f) : 1.0f);
            f->transform().SetLocalScale(glm::vec3(s));
            engine::RectTransform::Of(f->gameObject())
                .SetAnchoredPosition(anchored + glm::vec2(drift * k, riseBy * Tween::Evaluate(Ease::OutCubic, k)));
            // The colour's own alpha is the ceiling of the fade: k = 0.825 gives 1 - 0.175 / 0.35,
            // half of it.
            if (f->label) f->label->SetAlpha(alpha * (k < 0.65f ? 1.0f : 1.0f - (k - 0.65f) / 0.35f));
        },
        Ease::Linear,
        [self] {
            if (FloatingText* f = self.Get()) PrefabPool::Release(engine::Weak<engine::GameObject>(&f->gameObject()));
        },
        0, true, this);
}

}  // namespace game
