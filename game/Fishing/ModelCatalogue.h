#pragma once
// ModelCatalogue: named models made in code, each built on first use and
// kept for the run. The rod and fish models each keep one.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace game {

class ModelCatalogue {
public:
    using Builder = std::function<engine::MeshPtr()>;

    explicit ModelCatalogue(std::vector<std::pair<std::string, Builder>> builders);

    // The mesh of a model name, built once; null for an empty or unknown name.
    engine::MeshPtr Mesh(const std::string& model);
    // Every name the catalogue can build, in its order.
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<std::string> names_;
    std::map<std::string, engine::MeshPtr> cache_;
};

}  // namespace game
