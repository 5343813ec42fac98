#pragma once
// RaftFigures: the story characters that live on the raft, read from
// content/figures.json and built under the raft root.
//
// Each entry: id, displayName, appearLevel, quadruped, shopkeeper,
// walkSpeed, wanderRadius and lines. Problems become one line
// "figures.json: [<index>].<key>: <message>" and lose only the broken
// value (an entry without an id is left out). A person is a FigureBuilder
// figure with its animator; a quadruped is a small cat animated by its
// body part. Each gets a "BubbleAnchor" above its head.

#include <string>
#include <vector>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

class RaftNpc;

class RaftFigures {
public:
    static constexpr const char* kFileName = "figures.json";

    struct Entry {
        std::string id;
        std::string displayName;
        int appearLevel = 1;
        bool quadruped = false;
        bool shopkeeper = false;
        float walkSpeed = 1.6f;
        float wanderRadius = 2.0f;
        std::vector<std::string> lines;
    };

    static std::vector<Entry> Parse(const std::string& text, std::vector<std::string>& problems);
    // Reads <contentDir>/figures.json ("" = the content folder); problems
    // are logged as warnings when `problems` is null.
    static std::vector<Entry> Load(const std::string& contentDir = "", std::vector<std::string>* problems = nullptr);
    // Builds one figure under `raftRoot`.
    static RaftNpc* Create(engine::Scene& scene, engine::Transform* raftRoot, const Entry& e);
};

}  // namespace game
