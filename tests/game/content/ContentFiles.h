#pragma once
// ContentFiles: raw access to the authored content folder for the content
// tests, independent of the game's own loader, so a loader fault and a data
// fault cannot hide each other.

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace content_test {

class ContentFiles {
public:
    // The data/ folder of the source tree.
    static std::string Dir();
    // Every JSON file under Dir(), as paths relative to it ("config/fish.json").
    static std::vector<std::string> AllJsonFiles();
    // The catalogue files that hold a JSON array of records.
    static const std::vector<std::string>& CatalogueFiles();
    // Parses one file (relative path); fails the current test and returns
    // null when it cannot be read or parsed.
    static engine::Json Read(const std::string& relPath);
    // The "id" of every record of a catalogue file, in file order.
    static std::vector<std::string> Ids(const std::string& relPath);
    // Calls f(text, where) for every string value in a JSON tree.
    template <class F>
    static void ForEachString(const engine::Json& j, const std::string& where, F&& f) {
        if (j.is_string()) {
            f(j.get<std::string>(), where);
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) ForEachString(j[i], where + "[" + std::to_string(i) + "]", f);
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) ForEachString(it.value(), where + "." + it.key(), f);
        }
    }
};

}  // namespace content_test
