#include "UI/Toast.h"

#include "Util/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

void Toast::Awake() {
    if (panel) basePos_ = panel->AnchoredPosition();
    if (!showing_) gameObject().SetActive(false);
}

void Toast::Show(const std::string& message, float duration) {
    if (showing_ && current_ && *current_ == message) return;
    for (const auto& q : queue_)
        if (q.first == message) return;
    queue_.emplace_back(message, duration);
    if (!showing_) Next();
}

void Toast::Next() {
    if (queue_.empty()) {
        showing_ = false;
        current_.reset();
        gameObject().SetActive(false);
        return;
    }
    auto [message, duration] = std::move(queue_.front());
    queue_.pop_front();
    showing_ = true;
    current_ = message;
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    if (label) label->SetText(message);
    if (group) {
        group->SetAlpha(0);
        Tween::Fade(group, 1.0f, kFadeIn);
    }
    if (panel) {
        engine::Weak<engine::RectTransform> p(panel);
        glm::vec2 base = basePos_;
        panel->SetAnchoredPosition(base + glm::vec2(0, -kRise));
        Tween::Run(
            kSlide,
            [p, base](float e) {
                if (engine::RectTransform* r = p.Get()) r->SetAnchoredPosition(base + glm::vec2(0, -kRise * (1 - e)));
            },
            Ease::OutBack, {}, 0, true, this);
    }
    hold_ = queue_.empty() ? duration : duration - kSlide;
    engine::Weak<Toast> self(this);
    Tween::Run(
        0.01f, [](float) {}, Ease::Linear,
        [self] {
            Toast* t = self.Get();
            if (!t) return;
            auto next = [self] {
                if (Toast* t2 = self.Get()) t2->Next();
            };
            if (t->group)
                Tween::Fade(t->group, 0.0f, kFadeOut, next);
            else
                next();
        },
        hold_, true, this);
}

}  // namespace game
