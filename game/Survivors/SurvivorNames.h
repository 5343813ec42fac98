#pragma once
// SurvivorNames: the Chinese names given to rescued people.
//
// A name is a surname followed directly by a given name, both drawn from
// fixed tables (100 surnames, 60 given names: 6,000 names, repeats
// allowed). The roster draws one name per new person and keeps it.

#include <array>
#include <string>

namespace game {

class SurvivorNames {
public:
    static const std::array<const char*, 100> Surnames;
    static const std::array<const char*, 60> Given;

    // Surname first, then given name (in that order of draws).
    static std::string Random();
};

}  // namespace game
