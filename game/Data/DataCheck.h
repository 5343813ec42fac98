#pragma once
// DataCheck: validates the authored content folder (brinevale --check-data).
//
// Checks every file under the folder: each JSON file must read and parse
// (config/, story.json, sounds.json, figures.json, Channel/...), the
// configuration must load without a problem (ConfigLoader), and its values
// must make a playable game (CheckValues: a start square that fits, raft
// levels with growing thresholds, buildings, a storey count, rank and
// quality weights that can be drawn from). Checks of files the game layer
// reads itself (story, figures, platform settings) are handed in by the
// app. Prints each problem to stderr, one per line, and returns non-zero
// when any was found; otherwise prints a one-line summary of what was
// loaded to stdout and returns 0.
//
// A start refuses content whose values fail CheckValues with the same lines
// (the app calls BlockingProblems), since such content would hang or break
// the game rather than merely lose a default.

#include <functional>
#include <string>
#include <vector>

namespace game {

class GameConfig;

class DataCheck {
public:
    // Checks one more file of the folder, appending its problems.
    using FileCheck = std::function<void(const std::string& contentDir, std::vector<std::string>& problems)>;

    // The largest start radius: (2r + 1)² ground tiles are made at once.
    static constexpr int kMaxStartRadius = 50;
    // Storeys of a raft, the ground included.
    static constexpr int kMaxLayers = 16;

    // "" checks engine::Files::ContentDir().
    static int Run(const std::string& contentDir, const std::vector<FileCheck>& more = {});
    // Every problem of the folder, in the order Run prints them.
    static std::vector<std::string> Problems(const std::string& contentDir, const std::vector<FileCheck>& more = {});
    // Every JSON file under the folder reads and parses.
    static void CheckFiles(const std::string& contentDir, std::vector<std::string>& problems);
    // Values of a loaded configuration that no game can be played with.
    static void CheckValues(const GameConfig& cfg, std::vector<std::string>& problems);
    // CheckValues over the folder's configuration: what a start refuses.
    static std::vector<std::string> BlockingProblems(const std::string& contentDir);
};

}  // namespace game
