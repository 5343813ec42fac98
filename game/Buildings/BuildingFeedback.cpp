/*
 * Routes building feedback to the recorder or the UI, checking the recorder first so that recorded
 * text never reaches the screen as well. Either the hub or its UI may be missing.
 */
#include "Buildings/BuildingFeedback.h"

#include "Core/GameManager.h"
#include "Core/NumberFormat.h"
#include "Data/ResourceInfo.h"
#include "UI/UIManager.h"

namespace game {

void BuildingFeedback::FloatText(const std::string& text, const glm::vec3& at, const glm::vec4& color, float size) {
    if (recorder) {
        recorder(text, at, color, size);
        return;
    }
    GameManager* hub = GameManager::I();
    if (UIManager* ui = hub ? hub->UI() : nullptr) ui->FloatText(at, text, color, size);
}

void BuildingFeedback::FloatResource(ResourceType t, double amount, const glm::vec3& at, float size) {
    if (recorder) {
        // This text copies the UI's format by hand, so the two must change together.
        recorder("+" + ResourceInfo::IconTag(t) + NumberFormat::Short(amount), at, ResourceInfo::TextColor(t), size);
        return;
    }
    GameManager* hub = GameManager::I();
    if (UIManager* ui = hub ? hub->UI() : nullptr) ui->FloatResource(at, t, amount, size);
}

}  // namespace game
