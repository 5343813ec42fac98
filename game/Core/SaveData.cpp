/*
 * Reads and writes two index-keyed lists that may be shorter than the index asked for, so reads
 * are bounds-checked and writes grow the list first.
 */
#include "Core/SaveData.h"

namespace game {

int SaveData::UpgradeLevel(int t) const {
    return (t >= 0 && t < static_cast<int>(upgradeLevels.size())) ? upgradeLevels[t] : 0;
}

void SaveData::SetUpgradeLevel(int t, int level) {
    if (t < 0) return;
    while (static_cast<int>(upgradeLevels.size()) <= t) upgradeLevels.push_back(0);
    upgradeLevels[t] = level;
}

int64_t SaveData::AdCooldownUntil(int p) const {
    return (p >= 0 && p < static_cast<int>(adCooldowns.size())) ? adCooldowns[p] : 0;
}

void SaveData::SetAdCooldown(int p, int64_t untilUnix) {
    if (p < 0) return;
    while (static_cast<int>(adCooldowns.size()) <= p) adCooldowns.push_back(0);
    // Setting index 4 in a list of two first appends three zeros.
    adCooldowns[p] = untilUnix;
}

}  // namespace game
