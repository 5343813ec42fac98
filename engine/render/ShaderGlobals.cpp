/*
 * Stores named values in a vector whose index is the id, beside a map from name to id. Entries are
 * only ever appended, so an id stays valid once handed out. Setters and getters go through At,
 * which turns an unknown id into an ignored write or a zero read.
 */
#include "engine/render/ShaderGlobals.h"

#include <unordered_map>

namespace engine {
namespace {
struct Entry {
    std::string name;
    glm::vec4 value{0.0f};
    TextureId texture = 0;
};
struct Table {
    std::vector<Entry> entries;
    std::unordered_map<std::string, int> ids;
};
Table& T() {
    static Table t;
    return t;
}
// The pointer holds only until PropertyToID adds an entry, since the vector may then reallocate.
Entry* At(int id) {
    Table& t = T();
    if (id < 0 || id >= static_cast<int>(t.entries.size())) return nullptr;
    return &t.entries[static_cast<size_t>(id)];
}
}  // namespace

int ShaderGlobals::PropertyToID(const std::string& name) {
    Table& t = T();
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return it->second;
    // The next id is the current size: with three entries stored, a new name gets id 3.
    int id = static_cast<int>(t.entries.size());
    t.entries.push_back({name, glm::vec4(0.0f), 0});
    t.ids.emplace(name, id);
    return id;
}

const std::string& ShaderGlobals::NameOf(int id) {
    static const std::string none;
    Entry* e = At(id);
    return e ? e->name : none;
}

void ShaderGlobals::SetFloat(int id, float v) {
    if (Entry* e = At(id)) e->value = glm::vec4(v, 0, 0, 0);
}
void ShaderGlobals::SetVector(int id, const glm::vec4& v) {
    if (Entry* e = At(id)) e->value = v;
}
void ShaderGlobals::SetTexture(int id, TextureId tex) {
    if (Entry* e = At(id)) e->texture = tex;
}
float ShaderGlobals::GetFloat(int id) {
    Entry* e = At(id);
    return e ? e->value.x : 0.0f;
}
glm::vec4 ShaderGlobals::GetVector(int id) {
    Entry* e = At(id);
    return e ? e->value : glm::vec4(0.0f);
}
TextureId ShaderGlobals::GetTexture(int id) {
    Entry* e = At(id);
    return e ? e->texture : 0;
}
int ShaderGlobals::Count() { return static_cast<int>(T().entries.size()); }

}  // namespace engine
