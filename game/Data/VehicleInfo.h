#pragma once
// VehicleInfo: expedition vehicles' names, crew sizes, speeds and loot factors.
//
// Crew is the number of survivors a voyage takes, Speed divides a region's
// duration and LootMul multiplies its rewards. Values outside the
// enumeration read as GiantShip.

#include <string>

#include "Data/Enums.h"

namespace game {

class VehicleInfo {
public:
    // "远航帆船", "深海潜艇", "钢铁巨轮".
    static std::string Name(VehicleType v);
    // 2, 3, 6.
    static int Crew(VehicleType v);
    // 1, 1.15, 1.4.
    static float Speed(VehicleType v);
    // 1, 1.3, 1.8.
    static float LootMul(VehicleType v);
};

}  // namespace game
