#pragma once
// DataCheck: validates the authored content folder (brinevale --check-data).
//
// Loads every configuration file, prints each problem to stderr, one per
// line, and returns non-zero when any was found; otherwise prints a
// one-line summary of what was loaded to stdout and returns 0.

#include <string>

namespace game {

class DataCheck {
public:
    // "" checks engine::Files::ContentDir().
    static int Run(const std::string& contentDir);
};

}  // namespace game
