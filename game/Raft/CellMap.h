#pragma once
// CellMap: a map from an integer cell (glm::ivec2) or place (glm::ivec3)
// to a value that enumerates in insertion order, with constant-time
// lookups. Entries are only ever added or all cleared at once: the raft's
// tiles are never removed during play, and every scan over them follows
// the order in which they were bought.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

// Hash of small integer vectors (raft cells stay within a few hundred).
struct CellHash {
    size_t operator()(const glm::ivec2& c) const {
        return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) ^
                                     static_cast<uint32_t>(c.y));
    }
    size_t operator()(const glm::ivec3& c) const {
        const uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 40) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(c.y)) << 16) ^
                           static_cast<uint32_t>(c.z);
        return std::hash<uint64_t>()(h);
    }
};

template <class K, class V>
class CellMap {
public:
    using Entry = std::pair<K, V>;

    bool Contains(const K& k) const { return index_.count(k) != 0; }
    // The value at k, or a value-initialised V (nullptr for pointers).
    V Get(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? V{} : entries_[it->second].second;
    }
    // Adds k → v; false (and no change) when k is already present.
    bool Add(const K& k, V v) {
        if (Contains(k)) return false;
        index_.emplace(k, entries_.size());
        entries_.emplace_back(k, std::move(v));
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // Entries in insertion order.
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, CellHash> index_;
};

}  // namespace game
