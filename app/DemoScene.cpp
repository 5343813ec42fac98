/*
 * Builds a raft scene on a wavy sea and keeps its floating objects level with the drawn water.
 * Tick publishes the wave time and calm-zone values as shader globals; WaveHeight reads that time
 * back and sums the wave table, and each Floater samples it to set its height and tilt. Tick
 * therefore has to run before the components update, or they follow the previous frame's waves.
 * Objects parented to the raft have no Floater and move with it.
 */
#include "DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/OceanWaveTable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

using namespace engine;

namespace {

constexpr float kCalmRadius = 4.0f;

glm::vec4 Hex(const char* h) {
    glm::vec4 c(1.0f);
    ParseHtmlColor(h, c);
    return c;
}

// Rides the demo sea: follows the height and tilts with the slope.
class Floater : public Component {
public:
    // World position taken once in Start. Update advances x and samples at x and z; y goes unused,
    // since the height comes from the waves.
    glm::vec3 base{0.0f};
    float draft = 0.0f;
    float tilt = 1.0f;
    float drift = 0.0f;  // units per second along +X (salvage drifts)
    void Start() override { base = transform().Position(); }
    void Update() override {
        base.x += drift * Time::DeltaTime();
        float h = DemoScene::WaveHeight(base.x, base.z);
        // Slope by forward difference over 0.5 units: a rise of 0.05 gives atan2(0.05, 0.5), about
        // 5.7 degrees. hz is negated below because a positive turn about X lowers the +Z side,
        // while one about Z lifts the +X side.
        float hx = DemoScene::WaveHeight(base.x + 0.5f, base.z) - h;
        float hz = DemoScene::WaveHeight(base.x, base.z + 0.5f) - h;
        transform().SetPosition({base.x, h - draft, base.z});
        transform().SetRotation(Euler(glm::degrees(std::atan2(-hz, 0.5f)) * tilt, yaw, glm::degrees(std::atan2(hx, 0.5f)) * tilt));
    }
    float yaw = 0.0f;
};

// pos is local to parent, or a world position without one. It is set before a caller can add a
// Floater, so Start reads the right base.
GameObject* Prop(Scene& s, const char* name, const MeshPtr& mesh, const MaterialPtr& mat, const glm::vec3& pos,
                 Transform* parent = nullptr) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform().SetLocalPosition(pos);
    g->AddComponent<MeshRenderer>(mesh, mat);
    return g;
}

}  // namespace

float DemoScene::WaveHeight(float x, float z) {
    float t = ShaderGlobals::GetFloat("_OceanTime");
    float h = 0.0f;
    for (const OceanWave& w : kOceanWaves) h += w.amplitude * std::sin((x * w.dx + z * w.dz) * w.k + t * w.speed);
    // 1 up to kOceanFadeStart from the origin, then a straight fall to 0 at kOceanFadeEnd.
    float f = Clamp01(1.0f - (std::sqrt(x * x + z * z) - kOceanFadeStart) / (kOceanFadeEnd - kOceanFadeStart));
    // 0 inside the calm radius, 1 once kOceanCalmBand beyond it; the next line eases both ends. A
    // quarter of the way, b = 0.25 gives c = 0.0625 * 2.5, about 0.16.
    float b = Clamp01((std::sqrt(x * x + z * z) - kCalmRadius) / kOceanCalmBand);
    float c = b * b * (3.0f - 2.0f * b);
    // In the calm zone the waves keep the share kOceanCalmFloor of their height. The raft samples
    // within 0.5 units of the origin, where c is 0, so it gets just that share.
    return (kOceanCalmFloor + (1.0f - kOceanCalmFloor) * c) * f * h;
}

// WaveHeight measures from the origin, uses kCalmRadius and applies no extra scale. These globals
// must agree with that, or floaters leave the drawn surface.
void DemoScene::Tick() {
    ShaderGlobals::SetFloat("_OceanTime", static_cast<float>(Time::TimeSinceStart()) + 3.0f);
    ShaderGlobals::SetFloat("_WaveScale", 1.0f);
    ShaderGlobals::SetFloat("_CalmRadius", kCalmRadius);
    ShaderGlobals::SetVector("_WaveCenter", glm::vec4(0.0f));
}

void DemoScene::Build(Scene& s) {
    Tick();
    // A good look that stays quick on a software rasteriser: 2x multisampling, shadows, post-processing with occlusion.
    RenderQuality& q = RenderQuality::I();
    q.msaa = 2;
    q.shadowDistance = 60.0f;
    q.shadowMapSize = 2048;
    q.postProcessing = true;
    q.ambientOcclusion = true;
    // Sky, fog and ambient: a bright sunny day.
    RenderSettings& rs = RenderSettings::I();
    rs.fog = true;
    rs.fogColor = {0.68f, 0.85f, 0.96f, 1.0f};
    rs.fogStart = 60.0f;
    rs.fogEnd = 260.0f;
    rs.ambientSky = {0.62f, 0.76f, 0.98f, 1.0f};
    rs.ambientGround = {0.38f, 0.48f, 0.55f, 1.0f};
    rs.skyTop = Hex("2F72D8");
    rs.skyHorizon = Hex("B9E2FF");
    rs.skyBottom = Hex("1E6596");
    rs.skySun = Hex("FFF4E2");
    ShaderGlobals::SetColor("_RaftAmbientSky", rs.ambientSky);
    ShaderGlobals::SetColor("_RaftAmbientGround", rs.ambientGround);

    // Camera: the game's normal view, pitch 50 and heading 25.
    GameObject* camObj = s.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 45.0f;
    cam->backgroundColor = rs.fogColor;
    glm::quat camRot = Euler(15.0f, 25.0f, 0.0f);
    glm::vec3 look(0.0f, 0.0f, 1.0f);
    // Backs off 14 units from the look point along the camera's own forward axis, so changing
    // camRot swings the camera round that point and keeps it centred.
    camObj->transform().SetPositionAndRotation(look - camRot * glm::vec3(0, 0, 1) * 14.0f, camRot);

    GameObject* sunObj = s.CreateObject("Sun");
    Light* sun = sunObj->AddComponent<Light>();
    sun->color = {1.0f, 0.94f, 0.82f, 1.0f};
    sun->intensity = 1.3f;
    sun->shadowStrength = 0.55f;
    sunObj->transform().SetRotation(Euler(45.0f, 105.0f, 0.0f));

    GameObject* sea = s.CreateObject("Ocean");
    sea->AddComponent<OceanSurface>();

    // Materials.
    auto wood = Material::Create(glm::vec4(1.0f));
    wood->glossiness = 0.1f;
    auto plain = Material::Create(glm::vec4(1.0f));

    // Raft tiles: planks in warm browns on a rounded base, bobbing together.
    auto plankMesh = MeshBuilder::RoundedBox({1.86f, 0.1f, 0.34f}, 0.04f, 1);
    auto beamMesh = MeshBuilder::RoundedBox({0.22f, 0.2f, 1.9f}, 0.06f, 1);
    // Parts hold raw mesh pointers: plankMesh and beamMesh must stay alive until Combine has run.
    std::vector<MeshBuilder::Part> parts;
    const glm::vec4 browns[3] = {Hex("C98B4E"), Hex("B57640"), Hex("D69A5C")};
    // Centres run from z = -0.76 to 0.76; planks 0.34 wide leave gaps of 0.04 and span 1.86, the
    // plank length. The planking is therefore square and still fits its cell when turned by 90
    // degrees.
    for (int i = 0; i < 5; ++i)
        parts.push_back({plankMesh.get(), MeshBuilder::TRS({0, 0.12f, -0.76f + 0.38f * static_cast<float>(i)}), browns[i % 3]});
    parts.push_back({beamMesh.get(), MeshBuilder::TRS({-0.7f, -0.02f, 0}), Hex("8A5A33")});
    parts.push_back({beamMesh.get(), MeshBuilder::TRS({0.7f, -0.02f, 0}), Hex("8A5A33")});
    MeshPtr tileMesh = MeshBuilder::Combine(parts);

    GameObject* raft = s.CreateObject("Raft");
    Floater* rf = raft->AddComponent<Floater>();
    rf->tilt = 0.6f;
    rf->draft = 0.05f;
    const int cells[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {-2, 0}};
    for (const auto& c : cells) {
        GameObject* t = Prop(s, "Tile", tileMesh, wood, {static_cast<float>(c[0]) * 1.95f, 0, static_cast<float>(c[1]) * 1.95f}, &raft->transform());
        // Alternates the plank direction like a checkerboard. % keeps the sign, so the test is for
        // non-zero: (-1, 0) gives -1 and turns, (-1, -1) gives 0 and does not.
        t->transform().SetLocalEulerAngles({0, (c[0] + c[1]) % 2 ? 90.0f : 0.0f, 0});
    }

    // A hut: walls, a door, a pyramid roof and a chimney.
    auto box = MeshBuilder::Box({1, 1, 1});
    auto roof = MeshBuilder::Flatten(*MeshBuilder::Cone(1.0f, 1.0f, 4));
    auto chimney = MeshBuilder::Cylinder(0.14f, 0.6f, 8);
    // The 1.3 high walls are centred at 0.65, so they stand on local y = 0. Their front is at z =
    // -0.9; door and window are centred at -0.91 to stick out instead of sharing that plane.
    MeshPtr hutMesh = MeshBuilder::Combine({
        {box.get(), MeshBuilder::TRS({0, 0.65f, 0}, {}, {2.2f, 1.3f, 1.8f}), Hex("E8D6B0")},
        {box.get(), MeshBuilder::TRS({0, 0.55f, -0.91f}, {}, {0.55f, 0.95f, 0.05f}), Hex("7A4B2A")},
        {box.get(), MeshBuilder::TRS({0.7f, 0.8f, -0.91f}, {}, {0.4f, 0.35f, 0.04f}), Hex("8FD3F5")},
        {roof.get(), MeshBuilder::TRS({0, 1.75f, 0}, {0, 45, 0}, {2.05f, 0.9f, 1.75f}), Hex("C0463A")},
        {chimney.get(), MeshBuilder::TRS({0.55f, 1.9f, 0.3f}), Hex("8C8C8C")},
    });
    GameObject* hut = Prop(s, "Hut", hutMesh, plain, {-1.0f, 0.2f, 0.9f}, &raft->transform());
    hut->transform().SetLocalEulerAngles({0, 15, 0});

    // Chimney smoke.
    GameObject* smoke = s.CreateObject("Smoke", &hut->transform());
    // Same x and z as the chimney, 0.1 above its top at 1.9 + 0.3 = 2.2.
    smoke->transform().SetLocalPosition({0.55f, 2.3f, 0.3f});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 6.0f;
    ps->shape = ParticleShape::Cone;
    ps->coneAngle = 12.0f;
    ps->radius = 0.05f;
    ps->startSpeedMin = 0.5f;
    ps->startSpeedMax = 0.8f;
    ps->startLifetimeMin = 2.0f;
    ps->startLifetimeMax = 3.0f;
    ps->startSizeMin = 0.25f;
    ps->startSizeMax = 0.35f;
    ps->sizeAtEnd = 3.0f;
    ps->alphaAtStart = 0.6f;
    ps->startColor = {0.95f, 0.95f, 0.95f, 1.0f};
    ps->startColor2 = {0.85f, 0.87f, 0.9f, 1.0f};

    // A figure: body, head, arms.
    auto body = MeshBuilder::Capsule(0.2f, 0.75f, 12, 8);
    auto head = MeshBuilder::Sphere(0.17f, 14, 10);
    // Serves as the arms too, tilted by 20 degrees either way.
    auto leg = MeshBuilder::Capsule(0.08f, 0.45f, 8, 6);
    // The last part's cylinder is a temporary that lives until this whole statement ends, so its
    // raw pointer is good during Combine. Moved into a separate parts list, it would dangle.
    MeshPtr figureMesh = MeshBuilder::Combine({
        {leg.get(), MeshBuilder::TRS({-0.09f, 0.22f, 0}), Hex("3B4A6B")},
        {leg.get(), MeshBuilder::TRS({0.09f, 0.22f, 0}), Hex("3B4A6B")},
        {body.get(), MeshBuilder::TRS({0, 0.72f, 0}), Hex("F2A33A")},
        {head.get(), MeshBuilder::TRS({0, 1.22f, 0}), Hex("F5CBA7")},
        {leg.get(), MeshBuilder::TRS({-0.26f, 0.78f, 0}, {0, 0, 20}), Hex("F2A33A")},
        {leg.get(), MeshBuilder::TRS({0.26f, 0.78f, 0}, {0, 0, -20}), Hex("F2A33A")},
        {box.get(), MeshBuilder::TRS({0, 1.36f, 0}, {}, {0.42f, 0.05f, 0.42f}), Hex("E9D48A")},
        {MeshBuilder::Cylinder(0.12f, 0.02f, 0.16f, 10).get(), MeshBuilder::TRS({0, 1.45f, 0}), Hex("E9D48A")},
    });
    GameObject* fig = Prop(s, "Figure", figureMesh, plain, {1.2f, 0.2f, -0.3f}, &raft->transform());
    fig->transform().SetLocalEulerAngles({0, 200, 0});

    // A crate stack and a barrel on deck.
    auto crateMesh = MeshBuilder::RoundedBox({0.6f, 0.6f, 0.6f}, 0.05f, 1, Hex("A8743F"));
    auto barrelMesh = MeshBuilder::Cylinder(0.3f, 0.75f, 14, Hex("7E5A3C"));
    // The planks top out at 0.12 + 0.05 = 0.17. A crate centred at 0.5 has its underside at 0.2,
    // just above them; the second, at 1.1, rests on the first one's top at 0.8.
    Prop(s, "Crate", crateMesh, wood, {1.9f, 0.5f, 1.2f}, &raft->transform());
    Prop(s, "Crate", crateMesh, wood, {1.95f, 1.1f, 1.15f}, &raft->transform())->transform().SetLocalEulerAngles({0, 20, 0});
    Prop(s, "Barrel", barrelMesh, wood, {-2.4f, 0.58f, -1.3f}, &raft->transform());

    // Salvage drifting on the water.
    struct Drift { glm::vec3 pos; int kind; };
    const Drift drifts[] = {{{5.5f, 0, 3.0f}, 0}, {{-6.0f, 0, 5.5f}, 1}, {{7.5f, 0, -2.5f}, 2}, {{-4.0f, 0, -5.0f}, 0},
                            {{3.0f, 0, 7.5f}, 2}, {{9.0f, 0, 6.0f}, 1}};
    auto ball = MeshBuilder::Sphere(0.28f, 12, 8, Hex("F6E27A"));
    for (const auto& d : drifts) {
        const MeshPtr& m = d.kind == 0 ? crateMesh : d.kind == 1 ? barrelMesh : ball;
        GameObject* g = Prop(s, "Salvage", m, wood, d.pos);
        Floater* f = g->AddComponent<Floater>();
        f->draft = d.kind == 1 ? 0.1f : 0.15f;
        // Headings differ but repeat on every run: x = 5.5 gives 110 degrees, -6 gives -120.
        f->yaw = d.pos.x * 20.0f;
        f->drift = 0.15f;
    }

    // A rope from the deck post to a drifting buoy.
    auto post = MeshBuilder::Cylinder(0.07f, 1.2f, 8, Hex("6B4427"));
    Prop(s, "Post", post, wood, {2.6f, 0.6f, -1.6f}, &raft->transform());
    GameObject* buoy = Prop(s, "Buoy", MeshBuilder::Sphere(0.22f, 12, 8, Hex("E8503A")), plain, {6.0f, 0, -4.5f});
    // drift keeps its default 0, so the buoy bobs in place and stays at the x and z of the rope's
    // fixed end.
    buoy->AddComponent<Floater>()->draft = 0.05f;
    GameObject* rope = s.CreateObject("Rope");
    auto* line = rope->AddComponent<LineRenderer>();
    line->SetWidth(0.04f);
    line->SetColor(Hex("E6D3A3"));
    std::vector<glm::vec3> pts;
    // 13 points make 12 segments. The sine sag is zero at both ends and 0.45 in the middle, where
    // y = 0.675 - 0.45 = 0.225.
    for (int i = 0; i <= 12; ++i) {
        float t = static_cast<float>(i) / 12.0f;
        glm::vec3 a(3.9f, 1.15f, -1.6f), b(6.0f, 0.2f, -4.5f);
        glm::vec3 p = glm::mix(a, b, t);
        p.y -= std::sin(t * kPi) * 0.45f;
        pts.push_back(p);
    }
    line->SetPositions(pts);
}
