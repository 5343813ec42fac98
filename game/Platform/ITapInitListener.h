#pragma once
// ITapInitListener: told the outcome of the platform's start-up.
//
// The platform calls exactly one of the two for each start-up, on the main
// thread.

#include <cstdint>
#include <string>

namespace game {

class ITapInitListener {
public:
    virtual ~ITapInitListener() = default;
    virtual void OnInitSuccess() = 0;
    virtual void OnInitFail(int32_t errorCode, const std::string& errorMsg) = 0;
};

}  // namespace game
