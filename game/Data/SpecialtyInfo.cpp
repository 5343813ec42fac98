/*
 * Answers display questions about survivor trades from one table and computes rank texts and work
 * speed from plain formulas. Name, Icon, Color and Desc each read one column of the row RowOf
 * selects. The rank functions do not touch the table.
 */
#include "Data/SpecialtyInfo.h"

#include <algorithm>

namespace game {

namespace {
struct Row {
    const char* name;
    const char* icon;
    glm::vec4 color;
    const char* desc;
};

// Rows 0 to 5 follow the numeric order of Specialty and row 6 is the fallback. A new trade needs
// its row before the fallback and both numbers in the bounds check raised.
const Row& RowOf(Specialty s) {
    static const Row kRows[] = {
        {"农夫", "spec_farmer", {0.50f, 0.85f, 0.35f, 1}, "擅长种植：种植箱、温室"},
        {"渔夫", "spec_fisher", {0.35f, 0.75f, 1.00f, 1}, "擅长捕鱼：钓鱼台"},
        {"工匠", "spec_crafter", {1.00f, 0.65f, 0.30f, 1}, "擅长加工：锯木台、回收站、炼钢炉、工坊"},
        {"学者", "spec_scholar", {0.70f, 0.55f, 1.00f, 1}, "擅长科研：研究所、核心组装台"},
        {"卫兵", "spec_guard", {1.00f, 0.40f, 0.35f, 1}, "擅长防守：瞭望塔、交易站护卫"},
        {"厨师", "spec_cook", {1.00f, 0.85f, 0.35f, 1}, "擅长烹饪：厨房"},
        {"通用", "people", {1.00f, 1.00f, 1.00f, 1}, ""},
    };
    int i = static_cast<int>(s);
    return kRows[(i >= 0 && i < 6) ? i : 6];
}
}  // namespace

std::string SpecialtyInfo::Name(Specialty s) { return RowOf(s).name; }
std::string SpecialtyInfo::Icon(Specialty s) { return RowOf(s).icon; }
glm::vec4 SpecialtyInfo::Color(Specialty s) { return RowOf(s).color; }
std::string SpecialtyInfo::Desc(Specialty s) { return RowOf(s).desc; }

std::string SpecialtyInfo::Stars(int rank) {
    // Clamping keeps the two loops at four stars in total: rank 2 gives ★★☆☆, and rank 0 shows one
    // filled star.
    int r = std::clamp(rank, 1, 4);
    std::string out;
    for (int i = 0; i < r; ++i) out += "★";
    for (int i = r; i < 4; ++i) out += "☆";
    return out;
}

std::string SpecialtyInfo::RankName(int rank) {
    if (rank <= 1) return "新手";
    if (rank == 2) return "熟练";
    if (rank == 3) return "专家";
    return "大师";
}

float SpecialtyInfo::Efficiency(Specialty worker, int rank, Specialty job) {
    // Tested before the match, so a worker of None on a job of None gets this rate. At rank 2 the
    // three cases give 1.1, 1.5 and 0.8; rank is not clamped here.
    if (job == Specialty::None) return 0.9f + 0.1f * static_cast<float>(rank);
    if (worker == job) return 1.0f + 0.25f * static_cast<float>(rank);
    return 0.7f + 0.05f * static_cast<float>(rank);
}

}  // namespace game
