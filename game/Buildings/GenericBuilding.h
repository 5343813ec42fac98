#pragma once
// GenericBuilding: the building class of every kind that has no class of
// its own yet. It behaves as the base Building and keeps the state string
// it was loaded with, handing it back unchanged at every save, so a kind's
// saved state (a display stand's fish) survives until its own class reads
// it.

#include <string>

#include "Buildings/Building.h"

namespace game {

class GenericBuilding : public Building {
public:
    std::string SaveState() const override { return state_; }
    void LoadState(const std::string& data) override { state_ = data; }

private:
    std::string state_;
};

}  // namespace game
