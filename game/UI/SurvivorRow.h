#pragma once
// SurvivorRow: one person of the survivor panel — portrait, trade icon,
// name, rank stars, trade, job line and the four buttons (pin a job,
// release the pin, promote, dismiss).
//
// Bind stores the person's id (roster entries move in memory, so the row
// looks its person up again on every Refresh) with the portrait, the trade
// icon and the four handlers; earlier listeners of the buttons are
// removed. Refresh redraws everything that follows the game. A row whose
// person left the roster keeps its last texts until it is bound again.
//
// DefaultTemplate() is the row as the game draws it.

#include <functional>
#include <string>
#include <vector>

#include "Core/SurvivorSave.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Template;
class TextLabel;
struct Sprite;
}  // namespace engine

namespace game {

class SurvivorRow : public engine::Component {
public:
    // Texts.
    static constexpr const char* kAway = "<color=#7FD3FF>远航中……</color>";
    static constexpr const char* kIdle = "<color=#BBBBBB>空闲</color>";
    static constexpr const char* kJob = "{0}{1}  效率×{2:0.00} {3}";
    static constexpr const char* kStorey = "（{0}层）";
    static constexpr const char* kOwnTrade = "<color=#8CFF7A>专长</color>";
    static constexpr const char* kManual = "手动";
    static constexpr const char* kAuto = "自动";
    static constexpr const char* kPromote = "晋升 <sprite name=\"gold\">{0} <sprite name=\"tech\">{1}";
    // Size of the default row, canvas units.
    static constexpr float kWidth = 1180;
    static constexpr float kHeight = 124;

    using Handler = std::function<void(const SurvivorSave&)>;

    // --- Authored parts (each may be missing) -----------------------------
    engine::Image* portrait = nullptr;
    engine::Image* specIcon = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* starsText = nullptr;
    engine::TextLabel* specText = nullptr;
    engine::TextLabel* jobText = nullptr;
    engine::Button* assignButton = nullptr;
    engine::Button* autoButton = nullptr;
    engine::TextLabel* autoText = nullptr;
    engine::Button* promoteButton = nullptr;
    engine::TextLabel* promoteText = nullptr;
    engine::Button* kickButton = nullptr;

    // --- Use ----------------------------------------------------------------
    // The bound person as last seen (a copy; refreshed by Refresh).
    const SurvivorSave& Data() const { return data_; }
    void Bind(const SurvivorSave& person, const std::vector<const engine::Sprite*>& portraits,
              const std::function<const engine::Sprite*(Specialty)>& iconOf, Handler onAssign, Handler onAuto,
              Handler onPromote, Handler onKick);
    void Refresh();

    // The job line of a person (away, working or idle).
    static std::string JobLine(const SurvivorSave& person);

    static const engine::Template& DefaultTemplate();

private:
    static void Wire(engine::Button* button, Handler handler, int id);

    SurvivorSave data_;
};

}  // namespace game
