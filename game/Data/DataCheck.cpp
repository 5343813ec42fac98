/*
 * Gathers what is wrong with a content folder as text lines, then prints them or hands them back.
 * Run picks the folder and calls Problems, which parses the JSON files through CheckFiles, loads
 * the configuration, drops repeated lines, and then adds the value, icon and caller-supplied
 * checks in that order. The text before a line's first colon names the file, and Problems relies
 * on that prefix to silence later checks of a file that is already broken. BlockingProblems takes
 * a shorter path that returns the value checks alone.
 */
#include "Data/DataCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/IconCheck.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Adds at most one line per list, since each failure ends the check. Single zeros are fine: {0, 0,
// 5} passes, {0, 0} does not.
void Weights(const std::vector<float>& w, const char* key, std::vector<std::string>& problems) {
    const std::string at = std::string("config/balance.json: ") + key + ": ";
    if (w.empty()) {
        problems.push_back(at + "no weights");
        return;
    }
    // A double holds the total because finite floats can still overflow a float sum, as two
    // weights of 3e38 would.
    double sum = 0;
    for (float x : w) {
        // NaN compares false with everything, so x < 0 alone would let it through.
        if (!std::isfinite(x) || x < 0) {
            problems.push_back(at + "weights must be finite and not negative");
            return;
        }
        sum += x;
    }
    if (!(sum > 0)) problems.push_back(at + "weights must not all be 0");
}

}  // namespace

void DataCheck::CheckFiles(const std::string& contentDir, std::vector<std::string>& problems) {
    // With an error_code the walk ends on a missing or unreadable folder instead of throwing.
    // Files found before the failure are still checked.
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) problems.push_back(contentDir + ": cannot list: " + ec.message());
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const std::string label = fs::relative(p, contentDir, ec).generic_string();
        std::string text, error;
        if (!engine::Files::ReadAll(p.string(), text, &error)) {
            problems.push_back(label + ": cannot read: " + error);
            continue;
        }
        engine::Json j;
        if (!engine::ParseJson(text, j, &error)) problems.push_back(label + ": bad JSON: " + error);
    }
}

// Tests the values independently and appends, so one failure does not hide the next.
void DataCheck::CheckValues(const GameConfig& cfg, std::vector<std::string>& problems) {
    // Both ends are allowed: radius 50 makes (2 * 50 + 1)² = 10201 tiles.
    if (cfg.startRadius < 0 || cfg.startRadius > kMaxStartRadius)
        problems.push_back("config/balance.json: startRadius: must be 0 to " + std::to_string(kMaxStartRadius) +
                           ", found " + std::to_string(cfg.startRadius));
    if (cfg.maxLayers < 1 || cfg.maxLayers > kMaxLayers)
        problems.push_back("config/balance.json: maxLayers: must be 1 to " + std::to_string(kMaxLayers) +
                           ", found " + std::to_string(cfg.maxLayers));
    // The finite test also refuses infinity, which would pass as above 0.
    if (!std::isfinite(cfg.layerHeight) || cfg.layerHeight <= 0)
        problems.push_back("config/balance.json: layerHeight: must be above 0");
    if (cfg.basePopulation < 0) problems.push_back("config/balance.json: basePopulation: must not be negative");
    if (!std::isfinite(cfg.offlineMaxSeconds) || cfg.offlineMaxSeconds < 0)
        problems.push_back("config/balance.json: offlineMaxSeconds: must not be negative");
    Weights(cfg.surfaceQualityWeights, "surfaceQualityWeights", problems);
    Weights(cfg.diveQualityWeights, "diveQualityWeights", problems);
    Weights(cfg.floatingRankWeights, "floatingRankWeights", problems);
    Weights(cfg.fishQualityWeights, "fishQualityWeights", problems);

    // With no level or just one, the loop below compares nothing. Each level is held against its
    // direct neighbour: thresholds 10, 5, 20 report levels[1] alone.
    if (cfg.levels.empty()) problems.push_back("config/levels.json: levels: no raft levels");
    // Each level needs more tiles than the one before (a level without a
    // threshold reads 0 and would be reached at once).
    for (size_t k = 1; k < cfg.levels.size(); ++k)
        if (cfg.levels[k].tileThreshold <= cfg.levels[k - 1].tileThreshold)
            problems.push_back("config/levels.json: levels[" + std::to_string(k) +
                               "].tileThreshold: must be above the previous level's " +
                               std::to_string(cfg.levels[k - 1].tileThreshold) + ", found " +
                               std::to_string(cfg.levels[k].tileThreshold));
    if (cfg.buildings.empty()) problems.push_back("config/buildings.json: buildings: no buildings");
}

// The loader's own problems are collected and dropped, so a misspelt key does not block a start by
// itself. Passing a list rather than null also keeps the loader from logging them.
std::vector<std::string> DataCheck::BlockingProblems(const std::string& contentDir) {
    std::vector<std::string> loadProblems, problems;
    const GameConfig cfg = GameConfig::Load(contentDir, &loadProblems);
    CheckValues(cfg, problems);
    return problems;
}

std::vector<std::string> DataCheck::Problems(const std::string& contentDir, const std::vector<FileCheck>& more) {
    const std::string dir = contentDir.empty() ? engine::Files::ContentDir() : contentDir;
    std::vector<std::string> problems;
    CheckFiles(dir, problems);
    // Marks where the lines of CheckFiles end and the loader's begin. The rebuild below keeps the
    // first group in place, so the mark still holds when the broken files are listed.
    const size_t syntax = problems.size();
    const GameConfig cfg = GameConfig::Load(dir, &problems);
    // A config file that does not parse is named by CheckFiles already.
    std::vector<std::string> unique(problems.begin(), problems.begin() + static_cast<std::ptrdiff_t>(syntax));
    // Whole lines are compared, so a loader line is dropped only when its wording equals one
    // already kept.
    for (size_t i = syntax; i < problems.size(); ++i)
        if (std::find(unique.begin(), unique.end(), problems[i]) == unique.end()) unique.push_back(problems[i]);
    problems = std::move(unique);
    CheckValues(cfg, problems);
    IconCheck::Run(cfg, problems);
    // A file that does not parse is named once, by CheckFiles.
    std::vector<std::string> broken;
    // "config/levels.json: bad JSON: ..." is cut to "config/levels.json".
    for (size_t i = 0; i < syntax; ++i) broken.push_back(problems[i].substr(0, problems[i].find(':')));
    for (const FileCheck& check : more) {
        // Calling an empty std::function would throw std::bad_function_call.
        if (!check) continue;
        // Each check fills a list of its own, so the filter below touches no earlier line.
        std::vector<std::string> found;
        check(dir, found);
        for (const std::string& p : found)
            if (std::find(broken.begin(), broken.end(), p.substr(0, p.find(':'))) == broken.end()) problems.push_back(p);
    }
    return problems;
}

int DataCheck::Run(const std::string& contentDir, const std::vector<FileCheck>& more) {
    const std::string dir = contentDir.empty() ? engine::Files::ContentDir() : contentDir;
    const std::vector<std::string> problems = Problems(dir, more);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "%s: %zu content problem%s\n", dir.c_str(), problems.size(),
                     problems.size() == 1 ? "" : "s");
        return 1;
    }
    // Problems returns text only, so the configuration is loaded again for its counts. Null is
    // fine here because the load just made had nothing to report.
    const GameConfig cfg = GameConfig::Load(dir, nullptr);
    std::fprintf(stdout,
                 "%s: content OK: %zu levels, %zu buildings, %zu floating items, %zu items, %zu fish, %zu baits, "
                 "%zu rods, %zu relics, %zu techs, %zu upgrades, %zu regions, %zu achievements\n",
                 dir.c_str(), cfg.levels.size(), cfg.buildings.size(), cfg.floatingItems.size(), cfg.items.size(),
                 cfg.fish.size(), cfg.baits.size(), cfg.rods.size(), cfg.relics.size(), cfg.techs.size(),
                 cfg.upgrades.size(), cfg.regions.size(), cfg.achievements.list.size());
    return 0;
}

}  // namespace game
