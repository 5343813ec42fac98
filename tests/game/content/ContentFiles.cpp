/*
 * Finds, lists and parses the JSON files below the folder named by the BRINEVALE_CONTENT_DIR
 * macro. Ids goes through Read, and Read through Dir, so a file that cannot be read or parsed
 * fails the running test and then looks like a catalogue without ids.
 */
#include "ContentFiles.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Files.h"

namespace content_test {

std::string ContentFiles::Dir() { return BRINEVALE_CONTENT_DIR; }

std::vector<std::string> ContentFiles::AllJsonFiles() {
    std::vector<std::string> out;
    const std::filesystem::path root(Dir());
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(std::filesystem::relative(e.path(), root).generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the list the same from one machine
    // to the next.
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<std::string>& ContentFiles::CatalogueFiles() {
    static const std::vector<std::string> files = {
        "config/levels.json",  "config/buildings.json", "config/floating_items.json", "config/items.json",
        "config/fish.json",    "config/baits.json",     "config/rods.json",           "config/relics.json",
        "config/techs.json",   "config/upgrades.json",  "config/regions.json",        "config/achievements.json",
    };
    return files;
}

engine::Json ContentFiles::Read(const std::string& relPath) {
    std::string text, error;
    // Paths are relative to the content folder, while the failure messages print the short
    // relative form.
    const std::string path = engine::Files::Join(Dir(), relPath);
    if (!engine::Files::ReadAll(path, text, &error)) {
        ADD_FAILURE() << relPath << ": cannot read: " << error;
        return nullptr;
    }
    engine::Json j;
    if (!engine::ParseJson(text, j, &error)) {
        ADD_FAILURE() << relPath << ": bad JSON: " << error;
        return nullptr;
    }
    return j;
}

std::vector<std::string> ContentFiles::Ids(const std::string& relPath) {
    std::vector<std::string> ids;
    const engine::Json j = Read(relPath);
    if (!j.is_array()) return ids;
    for (const auto& rec : j) {
        // Records without a string id are skipped, so the result can be shorter than the array;
        // duplicates are kept.
        if (rec.is_object() && rec.contains("id") && rec["id"].is_string()) ids.push_back(rec["id"].get<std::string>());
    }
    return ids;
}

}  // namespace content_test
