// Dock buildings: facing the raft centre, the departure and return of the
// vessel, the moored rocking and the stats text.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "VoyageScene.h"
#include "Buildings/DockBuilding.h"
#include "Core/GameManager.h"
#include "Data/VehicleInfo.h"
#include "Raft/RaftGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

using game::VehicleType;
using test::VoyageScene;

TEST(Dock, FacesTheRaftCentre) {
    VoyageScene s;
    s.Begin();
    // The sailboat's dock stands at cell (1, 0): it looks along −x.
    game::DockBuilding* dock = s.Dock(VehicleType::Sailboat);
    ASSERT_NE(dock, nullptr);
    const glm::vec3 forward = dock->transform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    // The one at (0, 1) looks along −z.
    const glm::vec3 f2 = s.Dock(VehicleType::GiantShip)->transform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f2.z, -1.0f, 1e-4f);
}

TEST(Dock, DepartHidesTheVesselAndIgnoresASecondCall) {
    VoyageScene s;
    s.Begin();
    game::DockBuilding* dock = s.Dock(VehicleType::Sailboat);
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(dock->vessel, nullptr);
    dock->Depart();
    s.Game().StepSeconds(1.0f);
    const glm::vec3 mid = dock->vessel->LocalPosition();
    dock->Depart();  // ignored: the first departure keeps running
    s.Game().Step();
    EXPECT_LT(dock->vessel->LocalPosition().z, mid.z);
    EXPECT_TRUE(dock->AtSea());
    s.Game().StepSeconds(3.2f);
    EXPECT_FALSE(dock->vessel->gameObject().ActiveSelf());
    EXPECT_TRUE(dock->AtSea());
}

TEST(Dock, ArriveGrowsTheVesselAndMoorsAfterThreeSeconds) {
    VoyageScene s;
    s.Begin();
    game::DockBuilding* dock = s.Dock(VehicleType::Submarine);
    ASSERT_NE(dock, nullptr);
    dock->SetAtSeaImmediate(true);
    EXPECT_FALSE(dock->vessel->gameObject().ActiveSelf());
    dock->Arrive();
    EXPECT_TRUE(dock->vessel->gameObject().ActiveSelf());
    s.Game().StepSeconds(1.2f);
    EXPECT_NEAR(dock->vessel->LocalScale().x, 1.0f, 1e-5f);
    EXPECT_TRUE(dock->AtSea());  // still coming home
    s.Game().StepSeconds(2.0f);
    EXPECT_FALSE(dock->AtSea());
    EXPECT_NEAR(dock->vessel->LocalPosition().z, dock->VesselHome().z, 1e-3f);
    // Moored: it rocks a little about its rest position.
    s.Game().StepSeconds(0.7f);
    EXPECT_LE(std::abs(dock->vessel->LocalPosition().y - dock->VesselHome().y), 0.0601f);
}

TEST(Dock, WithoutAVesselStillTracksTheState) {
    VoyageScene s;
    s.Begin();
    game::DockBuilding* dock = s.Dock(VehicleType::GiantShip);
    ASSERT_NE(dock, nullptr);
    dock->vessel = nullptr;
    dock->Depart();
    EXPECT_FALSE(dock->AtSea());  // no vessel, nothing sails
    dock->SetAtSeaImmediate(true);
    EXPECT_TRUE(dock->AtSea());
    dock->Arrive();
    EXPECT_FALSE(dock->AtSea());
}

TEST(Dock, StatsTextNamesTheVesselAndCrew) {
    VoyageScene s;
    s.Begin();
    game::DockBuilding* dock = s.Dock(VehicleType::GiantShip);
    ASSERT_NE(dock, nullptr);
    const std::string text = dock->StatsText(1);
    EXPECT_EQ(text.rfind("停靠：" + game::VehicleInfo::Name(VehicleType::GiantShip) + "（船员 6 人）\n在【远航】中选择目的海域出发", 0),
              0u);
}

TEST(Dock, EachVesselIsItsOwnModelThatSailsOutOnAVoyage) {
    std::set<const engine::Mesh*> looks;
    for (const VehicleType v : {VehicleType::Sailboat, VehicleType::Submarine, VehicleType::GiantShip}) {
        SCOPED_TRACE(static_cast<int>(v));
        VoyageScene s;
        s.Begin();
        game::DockBuilding* dock = s.Dock(v);
        ASSERT_NE(dock, nullptr);
        ASSERT_NE(dock->vessel, nullptr);
        // The vessel is a model of its own, not part of the dock's fixed look.
        auto* model = dock->vessel->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->mesh(), nullptr);
        EXPECT_NE(model->mesh(), dock->levelModel->mesh());
        looks.insert(model->mesh().get());

        // Sent on a voyage, it sails away from the raft and out of sight.
        const glm::vec3 root = s.Hub().Raft()->Root()->Position();
        auto away = [&] {
            const glm::vec3 d = dock->vessel->Position() - root;
            return std::sqrt(d.x * d.x + d.z * d.z);
        };
        const float moored = away();
        ASSERT_TRUE(s.Exp().TrySend(s.Region(), v));
        s.Game().StepSeconds(2.0f);
        EXPECT_GT(away(), moored + 5.0f);
        EXPECT_TRUE(dock->vessel->gameObject().ActiveSelf());
        s.Game().StepSeconds(2.2f);
        EXPECT_FALSE(dock->vessel->gameObject().ActiveSelf());
        // Back home, it is moored where it started.
        dock->Arrive();
        s.Game().StepSeconds(3.2f);
        EXPECT_TRUE(dock->vessel->gameObject().ActiveSelf());
        EXPECT_NEAR(away(), moored, 0.1f);
    }
    EXPECT_EQ(looks.size(), 3u);
}

}  // namespace
