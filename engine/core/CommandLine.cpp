/*
 * Copies the process arguments into owned strings, turning null entries into empty ones.
 */
#include "engine/core/CommandLine.h"

namespace engine {

void CommandLine::Set(int argc, const char* const* argv) {
    args_.clear();
    for (int i = 0; i < argc; ++i) args_.emplace_back(argv[i] ? argv[i] : "");
}

}  // namespace engine
