#pragma once
// CityBuilder: grows and builds the raft of a running game scene without
// cost, through the same build-mode operations a player's taps reach
// (BuildController::EnterExpand / EnterPlace / Execute / Exit).
//
// Each purchase is paid into the bank (and item costs into the
// inventory) just before it is made, so it never fails for want of
// resources; it can still be refused by the rules (no free cell, a
// storey the tower does not allow, a one-only building). The automation
// runner waits a frame between the single steps; the whole jobs below
// run them back to back, for benchmarks and tests that need a late-game
// state in one call:
//
//   game::CityBuilder city(*game::GameManager::I());
//   city.GrowToMax();                 // ground tiles up to the last raft level
//   city.BuildCity();                 // tower, two upper storeys, buildings
//   city.AddPlates(3, 60);            // more plates on storey 3 (4th storey)
//   city.FillBuildings(120);          // buildings until 120 stand
//   city.Rescue(40);                  // castaways up to the housing capacity
//
// Main thread only; needs the hub's raft and build controller (every
// call does nothing without them).

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class Building;
class GameManager;

class CityBuilder {
public:
    explicit CityBuilder(GameManager& hub) : hub_(hub) {}

    // --- Single steps ------------------------------------------------------
    // Pays the next tile, opens ground expand mode and buys a random cell
    // of the frontier; true when the raft has one more ground tile.
    bool BuyGroundTile();
    // One plate on `storey` (≥ 1) at the free cell nearest the centre, its
    // plate items and cost paid first; true when the storey grew. Leaves
    // expand mode open on that storey.
    bool BuyFloorPlate(int storey);
    // Places building `id` on storey `layer` at the free tile nearest the
    // centre (or farthest, !nearCenter), paid in advance. Logs an error
    // for an id the catalogue lacks and a warning when no tile fits.
    Building* Place(const std::string& id, int layer, bool nearCenter);
    // Some tile of storey `layer` can take building `id` now.
    bool HasSpot(const std::string& id, int layer) const;
    // `n` of every material item.
    void GrantMaterials(int n);
    // Every tech of the catalogue, in catalogue order.
    void GrantAllTechs();
    // Pays and tries one upgrade of `b` (upgrade items granted first).
    bool UpgradeFree(Building& b);
    // Closes build mode.
    void ExitBuild();

    // --- Whole jobs (no frame waits) ----------------------------------------
    // Ground tiles until raft level `level` or `maxTries` purchases; the
    // number of purchases tried.
    int GrowTo(int level, int maxTries = 300);
    // Ground tiles until the last configured raft level (at most maxTries).
    int GrowToMax(int maxTries = 600);
    // The trailer's city: a tower raised four times, 16 plates on storey 1
    // and 8 on storey 2, six buildings upstairs and five on the ground.
    void BuildCity();
    // Up to `count` plates on `storey`; the number bought.
    int AddPlates(int storey, int count);
    // Buildings of the catalogue, round-robin over every storey that has
    // free tiles, until `total` buildings stand or nothing more fits; the
    // number of buildings standing.
    int FillBuildings(int total);
    // Up to `n` rescues at `from`; the number rescued (the housing
    // capacity stops it).
    int Rescue(int n, const glm::vec3& from = glm::vec3(0.0f));

    // The storeys BuildCity builds and the plates it puts on each.
    static constexpr int kCityPlates[2] = {16, 8};
    // The buildings BuildCity places: upstairs near the centre (storey,
    // id), then on the ground far from the centre.
    struct Spot {
        int layer;
        const char* id;
    };
    static const std::vector<Spot>& CityBuildings();

    // Frontier cells sorted nearest the centre first.
    static std::vector<glm::ivec2> NearestFirst(std::vector<glm::ivec2> cells);

private:
    GameManager& hub_;
};

}  // namespace game
