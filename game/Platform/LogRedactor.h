#pragma once
// LogRedactor: makes platform texts safe for log lines.
//
// Texts from the store platform (error messages, compliance extras) may
// carry the client token, the player's open id or other personal data.
// Log lines get them only through Clean: every registered secret is
// replaced by "***", so is every run of 6 or more digits (phone, identity
// and account numbers), control characters become spaces and the text is cut
// to a short length (on a UTF-8 character boundary) with "…".

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class LogRedactor {
public:
    static constexpr size_t kMaxBytes = 120;
    static constexpr size_t kMaxDigitRun = 6;

    // Secrets shorter than 4 bytes are ignored (they would blank ordinary
    // words); empty ones too.
    void AddSecret(const std::string& secret);
    void ClearSecrets() { secrets_.clear(); }
    std::string Clean(const std::string& text) const;

    // Every run of kMaxDigitRun or more ASCII digits becomes "***".
    static std::string MaskDigitRuns(const std::string& s);

private:
    std::vector<std::string> secrets_;
};

}  // namespace game
