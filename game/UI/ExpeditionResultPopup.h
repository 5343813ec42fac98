#pragma once
// ExpeditionResultPopup: reports a returned expedition — where the vessel
// came back from, the log line, the loot (resources, items, relic, the
// doubled marker) and the rescued people. Everything it shows was granted
// already by the expedition manager; the popup only tells the player.
//
// The manager hands results over one at a time (ExpeditionManager::
// showResult → Show) and waits while this or any other popup is open. Every
// authored part may be missing. CreateDefault builds it as the game draws
// it, closed, under the popup layer.

#include <string>

#include "Core/ExpeditionManager.h"
#include "UI/UIPopup.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class ExpeditionResultPopup : public UIPopup {
public:
    // --- Texts -------------------------------------------------------------
    static constexpr const char* kTitle = "{0}从「{1}」归来！";
    static constexpr const char* kTitleNoRegion = "远航归来";
    static constexpr const char* kLogOpen = "<i>航海日志：";
    static constexpr const char* kLogClose = "</i>";
    static constexpr const char* kRelic = "\n宝物：<color=#FFD54A>{0}</color>";
    static constexpr const char* kDoubled = "\n<color=#FFD54A>（战利品已翻倍）</color>";
    static constexpr const char* kRescued = "救回 {0} 名幸存者：\n";
    static constexpr const char* kNobody = "这次没有找到幸存者（或木筏人口已满）";
    static constexpr const char* kOk = "太好了";

    // The four texts of a result.
    struct Texts {
        std::string title, log, loot, people;
    };
    static Texts Compose(const ExpeditionManager::Result& r);

    // --- Authored parts ----------------------------------------------------
    engine::TextLabel* titleText = nullptr;
    engine::TextLabel* logText = nullptr;
    engine::TextLabel* lootText = nullptr;
    engine::TextLabel* peopleText = nullptr;
    engine::Button* okButton = nullptr;

    // Builds the popup, closed, under `layer`.
    static ExpeditionResultPopup* CreateDefault(engine::GameObject& layer);

    void Awake() override;
    // Writes the result into the labels, opens and plays the chest sound.
    void Show(const ExpeditionManager::Result& r);
};

}  // namespace game
