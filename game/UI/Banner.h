#pragma once
// Banner: the big announcement of an event (level-up, danger, storm).
//
// Banners queue and play one at a time (no de-duplication): the banner
// comes to the top of its layer, takes its style's ribbon and ray colours,
// fades in (0.2 s) while its content springs from a wide flat bar into
// shape (0.45 s, OutBack), holds for holdSeconds from its start, fades out
// (0.35 s) and the next one starts. The rays turn at −30° per second. A
// style outside the table keeps the previous colours. Unscaled time.

#include <deque>
#include <string>

#include <glm/vec4.hpp>

#include "Core/IHubUI.h"
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class Banner : public engine::Component {
public:
    struct Entry {
        std::string title;
        std::string subtitle;
        BannerStyle style = BannerStyle::LevelUp;
    };
    struct Colors {
        glm::vec4 ribbon;
        glm::vec4 rays;
    };
    static constexpr float kRaysDegreesPerSecond = -30;

    // --- Authored references and values -------------------------------------
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* content = nullptr;
    engine::RectTransform* rays = nullptr;
    engine::Image* raysImage = nullptr;
    engine::Image* ribbon = nullptr;
    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* subtitleText = nullptr;
    float holdSeconds = 2.6f;

    // The colours of a style; false for a value outside the table.
    static bool StyleColors(BannerStyle style, Colors& out);

    void Awake() override;
    void Show(const std::string& title, const std::string& subtitle, BannerStyle style);
    void Update() override;

    bool Showing() const { return showing_; }
    size_t Waiting() const { return queue_.size(); }

private:
    void Next();
    // A cutscene owns the screen: the banner on show goes back to the head
    // of the queue and the queue waits until the cutscene ends.
    void HoldForCutscene();
    std::deque<Entry> queue_;
    bool showing_ = false;
    bool waiting_ = false;  // entries wait for a cutscene to end
    Entry current_;
};

}  // namespace game
