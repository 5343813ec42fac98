// The real scene started while the sound bank is still being made in the
// background, as the player starts: the sea's ambience is asked for on the
// first frame, waits for its clip and then sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "HeadlessGame.h"
#include "Audio/SoundLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"

namespace {

// The app's bank, put back as it was after the test (other tests of this
// process may have loaded it).
class BankSnapshot {
public:
    BankSnapshot() {
        for (const std::string& role : engine::SoundBank::I().Roles()) clips_.emplace_back(role, engine::SoundBank::I().Get(role));
    }
    ~BankSnapshot() {
        engine::SoundBank::I().Clear();
        for (const auto& [role, clip] : clips_) engine::SoundBank::I().Add(role, clip);
    }

private:
    std::vector<std::pair<std::string, engine::AudioClipPtr>> clips_;
};

// The game's recipe file cut down to the title screen's two loops, so the
// test makes little.
std::string TitleRecipes() {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAll(std::string(BRINEVALE_TEST_CONTENT_DIR) + "/sounds.json", text));
    engine::Json doc;
    EXPECT_TRUE(engine::ParseJson(text, doc));
    engine::Json sounds = engine::Json::object();
    for (const char* role : {"ambienceOcean", "ambienceRain"}) sounds[role] = doc["sounds"][role];
    doc["sounds"] = sounds;
    return doc.dump();
}

TEST(StartupSound, TheTitlesAmbienceWaitsForItsClipAndThenSounds) {
    BankSnapshot keep;
    engine::SoundBank& bank = engine::SoundBank::I();
    ASSERT_EQ(bank.LoadInBackgroundText(TitleRecipes(), "title-sounds.json", {"", game::SoundLibrary::FirstHeard(), game::SoundLibrary::HeardSoon()}), 2);
    engine::AudioClipPtr ocean = bank.Get("ambienceOcean");

    test::HeadlessGame g;  // no synchronous sound load
    g.Step();        // first frame: the title is shown and the ambience started
    auto* audio = g.Scene().FindObjectOfType<game::AudioManager>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->sounds.ambienceOcean, ocean);  // the bank's clip, made or not
    EXPECT_TRUE(audio->ambience.IsPlaying());       // taken even while not ready

    engine::AudioSystem::Null()->SetCapture(true);
    bank.WaitUntilLoaded();
    g.StepSeconds(0.5f);
    const std::vector<float>& out = engine::AudioSystem::Null()->Captured();
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.01f);  // the sea is heard
    EXPECT_TRUE(audio->ambience.IsPlaying());
    EXPECT_TRUE(bank.Errors().empty());
}

}  // namespace
