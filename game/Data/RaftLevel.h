#pragma once
// RaftLevel: one raft level; the k-th entry (from 0) of GameConfig::levels
// is level k + 1.

#include <string>

#include <glm/vec2.hpp>

namespace game {

struct RaftLevel {
    std::string name;                      // shown in the level-up banner
    int tileThreshold = 0;                 // ground tiles needed to reach it
    float itemValueMul = 1;                // salvage value multiplier
    float spawnInterval = 1.4f;            // seconds between salvage spawns
    glm::vec2 sharkInterval = {60, 90};    // seconds between sharks (min, max)
    bool pirates = false;
    bool storms = false;
    int tileSkin = 0;
    float enemyHpMul = 1;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("tileThreshold", tileThreshold);
        v("itemValueMul", itemValueMul);
        v("spawnInterval", spawnInterval);
        v("sharkInterval", sharkInterval);
        v("pirates", pirates);
        v("storms", storms);
        v("tileSkin", tileSkin);
        v("enemyHpMul", enemyHpMul);
    }
};

}  // namespace game
