#pragma once
// SpecialtyInfo: names, icons, colours and descriptions of the survivor
// trades, their rank texts and the work efficiency of a worker on a job.
//
// None and any value outside the trades read as the general row "通用".

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "Data/Enums.h"

namespace game {

class SpecialtyInfo {
public:
    // The six trades in order (None is not listed).
    static constexpr std::array<Specialty, 6> All = {Specialty::Farmer,  Specialty::Fisher, Specialty::Crafter,
                                                     Specialty::Scholar, Specialty::Guard,  Specialty::Cook};

    static std::string Name(Specialty s);
    // Sprite name for the inline icon tag ("spec_farmer", ..., "people").
    static std::string Icon(Specialty s);
    static glm::vec4 Color(Specialty s);
    static std::string Desc(Specialty s);

    // Rank clamped to 1..4 as filled "★" then empty "☆", always four stars.
    static std::string Stars(int rank);
    // "新手" (≤ 1), "熟练", "专家", "大师" (≥ 4).
    static std::string RankName(int rank);
    // Work speed factor: 0.9 + 0.1 × rank on a job without requirement,
    // 1 + 0.25 × rank for the right trade, 0.7 + 0.05 × rank otherwise.
    static float Efficiency(Specialty worker, int rank, Specialty job);
};

}  // namespace game
