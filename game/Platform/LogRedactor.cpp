/*
 * Cleans a text in a fixed order: registered secrets, control characters, digit runs, then length.
 * Secrets go before digit runs, because masking digits inside a secret would stop the search from
 * finding it. The cut comes last, since an earlier one could leave part of a secret or number
 * unrecognised.
 */
#include "Platform/LogRedactor.h"

#include <algorithm>

namespace game {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// "12345" stays as it is, "123456" becomes "***", and "123456X" also becomes "***" with the X
// swallowed.
std::string LogRedactor::MaskDigitRuns(const std::string& s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (!IsDigit(s[i])) {
            out += s[i++];
            continue;
        }
        size_t j = i;
        while (j < s.size() && IsDigit(s[j])) ++j;
        // An identity card number may end in X.
        if (j - i >= kMaxDigitRun && j < s.size() && (s[j] == 'X' || s[j] == 'x')) ++j;
        if (j - i >= kMaxDigitRun) out += "***";
        else out.append(s, i, j - i);
        i = j;
    }
    return out;
}

void LogRedactor::AddSecret(const std::string& secret) {
    if (secret.size() < 4) return;
    if (std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end()) secrets_.push_back(secret);
}

std::string LogRedactor::Clean(const std::string& text) const {
    std::string s = text;
    // Longer secrets first, so one that contains another is still hidden whole.
    std::vector<std::string> order = secrets_;
    std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : order) {
        // Searching resumes 3 bytes on, past the "***" just written, so the mask itself is never
        // searched again.
        for (size_t at = s.find(secret); at != std::string::npos; at = s.find(secret, at + 3)) s.replace(at, secret.size(), "***");
    }
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    s = MaskDigitRuns(s);
    // The limit applies before the 3-byte "…" is added, so a result can reach 123 bytes.
    if (s.size() > kMaxBytes) {
        size_t cut = kMaxBytes;
        // Step back to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s = s.substr(0, cut) + "…";
    }
    return s;
}

}  // namespace game
