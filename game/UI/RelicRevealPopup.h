#pragma once
// RelicRevealPopup: presents each relic the player receives as a card that
// flips in over turning light rays, one after another from a queue, and
// offers one reward-offer draw of a further relic of the same quality per
// batch.
//
// Show queues a grant and, when the popup is closed, presents it at once;
// grants arriving while it is open wait their turn. Next (the OK button)
// presents the next grant, or closes the popup when the queue is empty,
// which also ends the batch (the extra draw is offered again) and, the
// first time in a launch, hints at the HUD's relic button while the relic
// panel has never been opened. The queue is first in, first out. The extra
// draw grants a relic of the last card's quality through the loot path, so
// it arrives by Show like any other find and waits behind the cards already
// queued; the card already shown stays owned. Each card flips in with a
// burst of sparkles in its quality's colour. The back key does not close
// the popup: every card needs its OK.
//
// CreateDefault builds the popup as the game draws it, closed, under the
// popup layer.

#include <deque>
#include <string>

#include "Data/Enums.h"
#include "Relics/RelicManager.h"
#include "UI/UIPopup.h"
#include "Util/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
}  // namespace engine

namespace game {

class AdButton;
class SparkleBurst;

class RelicRevealPopup : public UIPopup {
public:
    using GrantResult = RelicManager::GrantResult;

    // Texts.
    static constexpr const char* kConverted = "已满级！转化为 <sprite name=\"gold\">";
    static constexpr const char* kNew = "<color=#FFE066>NEW!</color>  首次获得";
    static constexpr const char* kLevelUp = "升级！Lv.{0} → <color=#7CFC6A>Lv.{1}</color>";
    static constexpr const char* kOk = "收下";
    static constexpr const char* kReroll = "再抽一件同品质宝物";
    static constexpr const char* kPanelHint = "宝物会永久提升你的能力！\n点击【宝物】查看图鉴和加成";
    // Motion (unscaled seconds, degrees).
    static constexpr float kRaySpeed = -25;
    static constexpr float kFlipTime = 0.5f;
    static constexpr float kIconTime = 0.6f;
    static constexpr float kIconDelay = 0.25f;
    static constexpr float kOkTime = 0.3f;
    static constexpr float kOkDelay = 0.6f;

    // --- Authored parts (each may be missing) ---------------------------------------
    engine::Transform* rays = nullptr;
    engine::Image* raysImage = nullptr;
    engine::Image* glow = nullptr;
    engine::Transform* card = nullptr;
    engine::Image* frame = nullptr;
    engine::Image* icon = nullptr;
    engine::TextLabel* qualityText = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* levelText = nullptr;
    engine::TextLabel* effectText = nullptr;
    engine::TextLabel* flavorText = nullptr;
    engine::Button* okButton = nullptr;
    SparkleBurst* sparkles = nullptr;
    AdButton* rerollButton = nullptr;

    // --- Use --------------------------------------------------------------------------
    void Show(const GrantResult& result);
    void Next();
    void Present(const GrantResult& result);
    // The extra draw (the reroll offer's reward).
    void Reroll();
    bool ClosesOnBack() const override { return false; }

    // --- State ------------------------------------------------------------------------
    const std::deque<GrantResult>& Queue() const { return queue_; }
    bool RerollUsed() const { return rerollUsed_; }
    RelicQuality LastQuality() const { return lastQuality_; }
    // The card's result on screen (def nullptr before the first).
    const GrantResult& Current() const { return current_; }
    // The level line of a result.
    static std::string LevelLine(const GrantResult& result);
    // The card's scale at flip progress k in [0, 1].
    static glm::vec3 FlipScale(float k);
    // Forgets that this launch already ran out of cards once (tests).
    static void ResetLaunch() { firstRevealDone_ = false; }

    static RelicRevealPopup* CreateDefault(engine::GameObject& layer);

    void Awake() override;
    void Update() override;

private:
    void HintRelicPanel();

    std::deque<GrantResult> queue_;
    GrantResult current_;
    bool rerollUsed_ = false;
    RelicQuality lastQuality_ = RelicQuality::Blue;
    float rayAngle_ = 0;
    // Once per launch, not saved.
    static inline bool firstRevealDone_ = false;
    Tween::HandlePtr flip_;
};

}  // namespace game
