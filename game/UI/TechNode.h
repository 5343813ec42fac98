#pragma once
// TechNode: one node of the research tree — a tech's icon, name and state
// (done, running with a countdown, price, needed raft level, locked), a
// progress fill while it runs, and the selection and done marks.
//
// Bind sets the tech once (icon, name, the tap handler; earlier listeners of
// the button are removed) and hides the selection mark; Refresh redraws the
// state from the research manager. Every authored part may be missing.
//
// DefaultTemplate() is the node as the game draws it, for the panel builder.

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Template;
class TextLabel;
}  // namespace engine

namespace game {

class TechDefinition;

class TechNode : public engine::Component {
public:
    // --- Texts -------------------------------------------------------------
    static constexpr const char* kDone = "已完成";
    static constexpr const char* kMinutes = "{0}分钟";
    static constexpr const char* kPrice = "<sprite name=\"tech\">{0}";
    static constexpr const char* kLevel = "Lv.{0}";
    static constexpr const char* kLocked = "未解锁";
    // Backgrounds by state, in order of precedence.
    static constexpr glm::vec4 kDoneColor{0.45f, 0.78f, 0.42f, 1};
    static constexpr glm::vec4 kRunningColor{0.35f, 0.65f, 1, 1};
    static constexpr glm::vec4 kStartableColor{1, 0.82f, 0.4f, 1};
    static constexpr glm::vec4 kPrereqColor{0.92f, 0.88f, 0.8f, 1};
    static constexpr glm::vec4 kLockedColor{0.55f, 0.55f, 0.58f, 1};
    static constexpr float kIconDimAlpha = 0.45f;
    // Size of the default node, canvas units.
    static constexpr float kWidth = 168;
    static constexpr float kHeight = 112;

    // --- Authored parts ----------------------------------------------------
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* stateText = nullptr;  // rich text
    engine::Image* progress = nullptr;       // its fill amount is the progress
    engine::GameObject* selected = nullptr;  // may be absent
    engine::GameObject* doneMark = nullptr;  // may be absent

    // --- Use ---------------------------------------------------------------
    const TechDefinition* Def() const { return def_; }
    // `def` must outlive the node (the configuration's techs do).
    void Bind(const TechDefinition* def, std::function<void(TechNode*)> click);
    void Refresh();
    void SetSelected(bool on);
    bool Selected() const { return selected_; }

    // The sprite name of a tech's icon: its own when it names a known
    // sprite, else the research icon.
    static std::string IconName(const TechDefinition& t);

    static const engine::Template& DefaultTemplate();

private:
    const TechDefinition* def_ = nullptr;
    bool selected_ = false;
};

}  // namespace game
