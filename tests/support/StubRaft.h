#pragma once
// StubRaft: a stand-in raft grid for hub tests, until the real one is in
// the scene. Its numbers are set by the test; it counts the hub's calls.

#include <vector>

#include "Core/IHubRaft.h"
#include "Core/SaveData.h"
#include "engine/core/Component.h"

namespace test {

class StubRaft : public engine::Component, public game::IHubRaft {
public:
    // Set by the test.
    int tileCount = 9;
    float radius = 3;
    glm::vec3 root{0.0f};
    game::Cost production;

    // What the hub did.
    int builds = 0;
    int writes = 0;
    std::vector<int> savedLevels;  // the save's raftLevel at each write
    int lastSkin = -1;
    int skinChanges = 0;

    // Takes its tile count from the save, as the real raft would.
    void Build(game::SaveData& save) override {
        ++builds;
        tileCount = static_cast<int>(save.tiles.size());
    }
    void WriteTo(game::SaveData& save) override {
        ++writes;
        savedLevels.push_back(save.raftLevel);
    }
    game::Cost ProductionPerSecond() const override { return production; }
    int TileCount() const override { return tileCount; }
    float Radius() const override { return radius; }
    glm::vec3 RootPosition() const override { return root; }
    void ApplySkin(int skin, bool) override {
        lastSkin = skin;
        ++skinChanges;
    }
};

}  // namespace test
