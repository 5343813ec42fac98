#pragma once
// AchievementRow: one row of the achievement panel — an achievement's medal,
// category icon, name, description, progress bar and count, reward, and the
// claim button (with a doubled-claim offer for large gold rewards).
//
// Bind draws the row for one achievement as the manager sees it now and
// stores the claim callback; the claim button calls it with the bound
// achievement. The row is redrawn only by the next Bind (the panel rebinds
// all rows on every rebuild). Every authored part may be missing.
//
// States: claimable (done, not claimed), in progress (not done), claimed.
// The claim button shows unless claimed and takes taps only when claimable;
// the done mark shows exactly when claimed; the doubled offer shows exactly
// when claimable with a reward of at least kDoubleGold gold.
//
// DefaultTemplate() is the row as the game draws it, for the panel builder.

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
struct Sprite;
}  // namespace engine

namespace game {

class AchievementManager;
class AdButton;
class UIBar;
struct AchievementDef;

class AchievementRow : public engine::Component {
public:
    using ClaimFn = std::function<void(const AchievementDef*)>;

    // --- Texts and rules ---------------------------------------------------
    static constexpr const char* kDone = "已完成";
    static constexpr const char* kClaim = "领取";
    static constexpr const char* kPercent = "{0}%";
    static constexpr const char* kReward = "奖励  ";
    static constexpr const char* kDouble = "双倍领取";
    // Gold of a reward from which the doubled offer is made.
    static constexpr double kDoubleGold = 1500;
    // Medal of an unreached achievement: each channel moves this far toward kDimTarget.
    static constexpr float kDimAmount = 0.65f;
    static constexpr glm::vec4 kDimTarget{0.45f, 0.45f, 0.5f, 1};
    static constexpr float kIconDimAlpha = 0.55f;
    // Row backgrounds by state.
    static constexpr glm::vec4 kClaimedColor{0.9f, 0.88f, 0.84f, 1};
    static constexpr glm::vec4 kClaimableColor{1, 0.97f, 0.82f, 1};
    static constexpr glm::vec4 kProgressColor{1, 1, 1, 1};
    // Height of the default row, canvas units.
    static constexpr float kHeight = 128;

    // --- Authored parts ----------------------------------------------------
    engine::Image* background = nullptr;
    engine::Image* medal = nullptr;
    engine::Image* icon = nullptr;
    engine::TextLabel* medalText = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* descText = nullptr;
    UIBar* bar = nullptr;
    engine::TextLabel* progressText = nullptr;  // rich text
    engine::TextLabel* rewardText = nullptr;    // rich text
    engine::Button* claimButton = nullptr;
    engine::Image* claimImage = nullptr;
    engine::TextLabel* claimText = nullptr;
    AdButton* doubleAd = nullptr;
    engine::GameObject* doneMark = nullptr;
    // Claim button background when claimable, and otherwise; the colours
    // tint the same image (for templates that share one sprite).
    const engine::Sprite* btnOn = nullptr;
    const engine::Sprite* btnOff = nullptr;
    glm::vec4 btnOnColor{1.0f};
    glm::vec4 btnOffColor{1.0f};

    // --- Use ---------------------------------------------------------------
    const AchievementDef* Def() const { return def_; }
    // Draws the row for `a` (kept by pointer: it must outlive the row's use,
    // as the manager's catalogue does) with the category icon (none allowed).
    void Bind(const AchievementDef* a, const AchievementManager& m, const engine::Sprite* categoryIcon, ClaimFn claim,
              ClaimFn claimDouble);
    // Whether the last Bind showed the claimable background on the button.
    bool ClaimLit() const { return claimLit_; }
    // The medal colour of an unreached achievement of that tier colour.
    static glm::vec4 DimMedal(const glm::vec4& c);

    // Wires the claim button to the stored callback.
    void Awake() override;

    static const engine::Template& DefaultTemplate();

private:
    void ClaimPressed();

    const AchievementDef* def_ = nullptr;
    ClaimFn onClaim_;
    bool claimLit_ = false;
};

}  // namespace game
