/*
 * Turns the figure list into scene objects in two separate steps. Load reads the file and hands
 * its text to Parse, which checks the values and gathers plain entries along with problem lines,
 * without needing a scene. Create then builds one entry as an object carrying a RaftNpc and copies
 * the entry's behaviour settings onto it. The id ties the steps together: it names the object and,
 * for people, selects the look from StoryCast.
 */
#include "Story/RaftFigures.h"

#include <cmath>

#include "Characters/CharacterAnimator.h"
#include "Characters/FigureBuilder.h"
#include "Raft/ModelKit.h"
#include "Story/RaftNpc.h"
#include "Story/StoryCast.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

using engine::Json;

// Built on the first call and shared by every cat made here, so changing it for one cat would
// change them all.
const engine::MaterialPtr& CatMaterial() {
    static const engine::MaterialPtr m = [] {
        auto mat = engine::Material::Create(glm::vec4(1.0f));
        mat->name = "RaftCat";
        return mat;
    }();
    return m;
}

}  // namespace

// Appends to `problems` without clearing it. Bad JSON or a root that is no list gives an empty
// result; a bad value inside an entry leaves that field at its Entry default.
std::vector<RaftFigures::Entry> RaftFigures::Parse(const std::string& text, std::vector<std::string>& problems) {
    std::vector<Entry> out;
    const std::string file = kFileName;
    Json root;
    std::string err;
    if (!engine::ParseJson(text, root, &err)) {
        problems.push_back(file + ": bad JSON: " + err);
        return out;
    }
    if (!root.is_array()) {
        problems.push_back(file + ": expected a list of figures");
        return out;
    }
    for (size_t i = 0; i < root.size(); ++i) {
        // The prefix counts from 0: a bad speed in the second entry reads "figures.json:
        // [1].walkSpeed: expected a number above 0".
        const std::string p = file + ": [" + std::to_string(i) + "]";
        const Json& j = root[i];
        if (!j.is_object()) {
            problems.push_back(p + ": expected an object");
            continue;
        }
        Entry e;
        auto bad = [&](const std::string& key, const char* what) { problems.push_back(p + "." + key + ": " + what); };
        // Walks the keys that are present instead of looking up known ones, so a misspelt key is
        // reported while an absent one quietly keeps its default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            // Keys starting with an underscore pass without a problem line, which leaves room for
            // notes in the data.
            if (!k.empty() && k[0] == '_') continue;
            if (k == "id" || k == "displayName") {
                if (v.is_string()) (k == "id" ? e.id : e.displayName) = v.get<std::string>();
                else bad(k, "expected a string");
            } else if (k == "appearLevel") {
                // The range is checked on the 64-bit value before narrowing, so 4294967297 is
                // refused instead of wrapping to 1.
                if (v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= 1000)
                    e.appearLevel = static_cast<int>(v.get<int64_t>());
                else bad(k, "expected a whole number from 1");
            } else if (k == "quadruped" || k == "shopkeeper") {
                if (v.is_boolean()) (k == "quadruped" ? e.quadruped : e.shopkeeper) = v.get<bool>();
                else bad(k, "expected true or false");
            } else if (k == "walkSpeed" || k == "wanderRadius") {
                // Zero is refused too: with a walkSpeed of 0 a figure would never reach its target
                // in RaftNpc::Walk.
                const bool ok = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0 &&
                                v.get<double>() <= 50;
                if (ok) (k == "walkSpeed" ? e.walkSpeed : e.wanderRadius) = static_cast<float>(v.get<double>());
                else bad(k, "expected a number above 0");
            } else if (k == "lines") {
                if (!v.is_array()) {
                    bad(k, "expected a list");
                    // Moves on to the next key, not the next figure; the entry survives without
                    // lines.
                    continue;
                }
                // Bad items are skipped one by one, so the stored list may be shorter than the
                // source; the reported index is the one in the source.
                for (size_t li = 0; li < v.size(); ++li) {
                    if (v[li].is_string()) e.lines.push_back(v[li].get<std::string>());
                    else bad("lines[" + std::to_string(li) + "]", "expected a string");
                }
            } else {
                bad(k, "unknown key");
            }
        }
        // Tested after all keys so that the entry's other problems are still reported. An id of
        // the wrong type also ends up here and yields two problem lines.
        if (e.id.empty()) {
            problems.push_back(p + ".id: missing; figure left out");
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<RaftFigures::Entry> RaftFigures::Load(const std::string& contentDir, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    // `local` is filled only when the caller passed no list, and only then is it logged below.
    std::vector<std::string>& out = problems ? *problems : local;
    const std::string dir = contentDir.empty() ? engine::Files::ContentDir() : contentDir;
    std::string text, err;
    std::vector<Entry> entries;
    if (!engine::Files::ReadAll(dir + "/" + kFileName, text, &err))
        out.push_back(std::string(kFileName) + ": cannot read: " + err);
    else entries = Parse(text, out);
    if (!problems)
        for (const std::string& p : local) engine::Log::Warning("Content: " + p);
    return entries;
}

RaftNpc* RaftFigures::Create(engine::Scene& scene, engine::Transform* raftRoot, const Entry& e) {
    engine::GameObject* root = nullptr;
    RaftNpc* npc = nullptr;
    float headHeight = 2.1f;
    if (e.quadruped) {
        root = scene.CreateObject("Npc_" + e.id, raftRoot);
        // The model sits on a child so that RaftNpc can bob it while the root holds the walking
        // position.
        engine::GameObject* body = scene.CreateObject("Body", &root->transform());
        ModelKit k;
        const glm::vec4 fur{1.0f, 0.68f, 0.3f, 1}, dark{0.75f, 0.45f, 0.18f, 1};
        k.Box({0, 0.28f, 0}, {0.3f, 0.26f, 0.55f}, fur);
        k.Box({0, 0.45f, 0.33f}, {0.26f, 0.24f, 0.22f}, fur);
        k.Cone({-0.08f, 0.62f, 0.33f}, 0.05f, 0.1f, dark, 4);
        k.Cone({0.08f, 0.62f, 0.33f}, 0.05f, 0.1f, dark, 4);
        k.Box({0, 0.42f, -0.38f}, {0.06f, 0.06f, 0.3f}, dark, {-40, 0, 0});
        // Legs 0.16 tall centred at 0.08 put the paws at height 0, level with the root's origin.
        for (float x : {-0.1f, 0.1f})
            for (float z : {-0.18f, 0.18f}) k.Box({x, 0.08f, z}, {0.07f, 0.16f, 0.07f}, fur);
        body->AddComponent<engine::MeshRenderer>(k.Build(), CatMaterial());
        npc = root->AddComponent<RaftNpc>();
        // `anim` stays null for a cat, which makes RaftNpc move `body` instead of playing clips.
        npc->body = &body->transform();
        headHeight = 0.95f;
    } else {
        root = FigureBuilder::Person(scene, "Npc_" + e.id, raftRoot, StoryCast::Look(e.id));
        npc = root->AddComponent<RaftNpc>();
        npc->anim = root->GetComponent<CharacterAnimator>();
    }
    // Parented to the root, not the body, so the bubble doesn't bob with the cat.
    engine::GameObject* anchor = scene.CreateObject("BubbleAnchor", &root->transform());
    anchor->transform().SetLocalPosition({0.0f, headHeight, 0.0f});
    npc->bubbleAnchor = anchor;
    npc->walkSpeed = e.walkSpeed;
    npc->wanderRadius = e.wanderRadius;
    npc->quadruped = e.quadruped;
    npc->lines = e.lines;
    npc->shopkeeper = e.shopkeeper;
    npc->appearLevel = e.appearLevel;
    return npc;
}

}  // namespace game
