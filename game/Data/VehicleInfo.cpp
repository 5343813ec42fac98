/*
 * Maps a vehicle type to its name, crew number, speed and loot multiplier through parallel
 * three-row tables in the numeric order of VehicleType.
 */
#include "Data/VehicleInfo.h"

namespace game {

namespace {
// Any value outside 0..2 takes row 2, so an unknown type reads as the last vehicle, with crew 6
// and speed 1.4.
int Row(VehicleType v) {
    int i = static_cast<int>(v);
    return (i >= 0 && i < 3) ? i : 2;
}
}  // namespace

std::string VehicleInfo::Name(VehicleType v) {
    static const char* const kNames[] = {"远航帆船", "深海潜艇", "钢铁巨轮"};
    return kNames[Row(v)];
}

int VehicleInfo::Crew(VehicleType v) {
    static const int kCrew[] = {2, 3, 6};
    return kCrew[Row(v)];
}

float VehicleInfo::Speed(VehicleType v) {
    static const float kSpeed[] = {1.0f, 1.15f, 1.4f};
    return kSpeed[Row(v)];
}

float VehicleInfo::LootMul(VehicleType v) {
    static const float kLoot[] = {1.0f, 1.3f, 1.8f};
    return kLoot[Row(v)];
}

}  // namespace game
