#pragma once
// CommandLine: the process's arguments, kept for components that read
// switches of their own (the automation runner). The app's main fills it
// once before the scene is built; tests set it to whatever they need.
// Args()[0] is the program itself, as in argv.

#include <string>
#include <utility>
#include <vector>

namespace engine {

class CommandLine {
public:
    // Stores argv[0..argc).
    static void Set(int argc, const char* const* argv);
    static void Set(std::vector<std::string> args) { args_ = std::move(args); }
    static const std::vector<std::string>& Args() { return args_; }
    // Back to no arguments at all.
    static void Reset() { args_.clear(); }

private:
    static inline std::vector<std::string> args_;
};

}  // namespace engine
