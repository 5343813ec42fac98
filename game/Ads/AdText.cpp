/*
 * Replaces ad wording through an ordered table of literal phrases. Fix works on a string and
 * FixScene applies it to a scene's labels, both using NeedsFix to leave other text untouched.
 */
#include "Ads/AdText.h"

#include "engine/ui/TextLabel.h"
#include "engine/ui/UIQuery.h"

namespace game {

namespace {
constexpr const char* kAd = "广告";

void ReplaceAll(std::string& s, const std::string& find, const std::string& with) {
    // An empty search string matches at every position, so the loop below would not end.
    if (find.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains its own search
    // string is not matched again.
    for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + with.size())) s.replace(at, find.size(), with);
}
}  // namespace

const std::vector<AdText::Rule>& AdText::Rules() {
    // Rows must stay ordered from specific to general: if the last row ran first, "看广告" would
    // become "看免费" instead of "免费".
    static const std::vector<Rule> rules = {
        {"观看一段广告，即可免费领取补给", "免费领取补给"},
        {"看一段广告，", ""},
        {"或者广告招募", "或者免费招募"},
        {"广告招募", "免费招募"},
        // "{0}" here is part of a format template, searched for literally.
        {"观看 {0} 次广告奖励", "领取 {0} 次免费奖励"},
        {"次广告奖励", "次免费奖励"},
        {"广告鉴赏家", "福利鉴赏家"},
        {"看广告", "免费"},
        {"广告", "免费"},
    };
    return rules;
}

bool AdText::NeedsFix(const std::string& s) { return s.find(kAd) != std::string::npos; }

std::string AdText::Fix(const std::string& s) {
    if (!NeedsFix(s)) return s;
    std::string out = s;
    for (const Rule& r : Rules()) ReplaceAll(out, r.first, r.second);
    return out;
}

int AdText::FixScene(engine::Scene& scene) {
    std::vector<engine::TextLabel*> labels;
    engine::UIQuery::AllTextLabels(scene, labels);
    int changed = 0;
    for (engine::TextLabel* label : labels) {
        // Labels without the word are not written to or counted.
        if (!label || !NeedsFix(label->Text())) continue;
        label->SetText(Fix(label->Text()));
        ++changed;
    }
    return changed;
}

}  // namespace game
