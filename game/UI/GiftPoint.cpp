/*
 * Computes the reward burst point afresh on each call, so callers get the hero's or raft's
 * position at that moment.
 */
#include "UI/GiftPoint.h"

#include "Core/GameManager.h"
#include "Core/IHubRaft.h"
#include "UI/UILinks.h"

namespace game {

glm::vec3 GiftPoint::At() {
    const UILinks& l = UILinks::I();
    glm::vec3 base(0.0f);
    if (l.heroPosition) base = l.heroPosition();
    else if (GameManager* hub = GameManager::I(); hub && hub->RaftLink()) base = hub->RaftLink()->RootPosition();
    return base + glm::vec3(0, kRaise, 0);
}

}  // namespace game
