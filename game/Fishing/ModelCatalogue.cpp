/*
 * Serves meshes from a cache keyed by name, running a builder only on a miss, so repeated requests
 * share one mesh.
 */
#include "Fishing/ModelCatalogue.h"

namespace game {

ModelCatalogue::ModelCatalogue(std::vector<std::pair<std::string, Builder>> builders)
    : builders_(std::move(builders)) {
    for (const auto& b : builders_) names_.push_back(b.first);
}

engine::MeshPtr ModelCatalogue::Mesh(const std::string& model) {
    if (model.empty()) return nullptr;
    auto it = cache_.find(model);
    if (it != cache_.end()) return it->second;
    engine::MeshPtr mesh;
    for (const auto& [name, build] : builders_)
        if (name == model) mesh = build();
    // A null result is cached too, so an unknown name is not searched for again.
    cache_[model] = mesh;
    return mesh;
}

}  // namespace game
