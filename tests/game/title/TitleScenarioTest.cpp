// The headless game with the desktop stand-in of the store platform goes
// from the title screen to gameplay, as a player on the desktop would.
#include <gtest/gtest.h>

#include "Core/GameManager.h"
#include "Platform/LocalProfile.h"
#include "Platform/PlatformAccount.h"
#include "TitleGame.h"
#include "UI/UIManager.h"
#include "UI/UISound.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"

namespace game::test {
namespace {

class TitleScenarioTest : public ::testing::Test {
protected:
    TitleScenarioTest() { PlatformAccount::SetCurrent(PlatformAccount::Create()); }
    ~TitleScenarioTest() override {
        UISound::SetListener(nullptr);
        PlatformAccount::SetCurrent(nullptr);
    }
    engine::LogCapture log;
};

TEST_F(TitleScenarioTest, LocalStandInGoesFromTitleToGameplay) {
    struct Sound {
        std::string role;
        float volume, pitch;
    };
    std::vector<Sound> sounds;
    UISound::SetListener([&](const std::string& role, float volume, float pitch) { sounds.push_back({role, volume, pitch}); });

    TitleGame g;
    g.Start();
    TitleScreen* title = g.Title();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->Shown()) << "the hub shows the title on its first frame";
    EXPECT_FALSE(g.game->Hub().Started());
    UIManager* ui = g.game->Scene().FindObjectOfType<UIManager>();
    if (ui) {
        EXPECT_TRUE(ui->IsModalOpen()) << "the title holds back the game's input";
    }

    // The stand-in starts up; nobody has signed in on this data folder yet.
    g.game->StepSeconds(1);
    IPlatformAccount& account = PlatformAccount::Current();
    EXPECT_TRUE(account.LoginRequired());
    EXPECT_FALSE(account.CanPlay());
    EXPECT_EQ(account.Status(), "");
    EXPECT_FALSE(g.game->Hub().Started()) << "the title waits for the player";

    // The player taps the middle of the screen: the screen signs in, the
    // stand-in allows play, and the title leaves by itself.
    g.TapAt({640, 360});
    EXPECT_TRUE(title->LoggingIn() || title->Leaving());
    g.game->StepSeconds(2);
    EXPECT_TRUE(account.LoggedIn());
    EXPECT_TRUE(account.CanPlay());
    EXPECT_FALSE(title->Shown());
    EXPECT_TRUE(g.game->Hub().Started()) << "gameplay began";
    if (ui) {
        EXPECT_FALSE(ui->IsModalOpen());
    }
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().role, "splashBig");
    EXPECT_FLOAT_EQ(sounds.back().volume, 0.8f);
    EXPECT_FLOAT_EQ(sounds.back().pitch, 0.0f);
    EXPECT_FALSE(account.Nickname().empty()) << "the local profile is named after the OS user";
}

}  // namespace
}  // namespace game::test
