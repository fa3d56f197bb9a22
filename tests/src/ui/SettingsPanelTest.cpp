/*
 * Builds the settings panel from its template on a test canvas and drives it with simulated taps.
 * Preferences go to a temporary file that starts empty for each test, so stored sound settings can
 * be set up beforehand and read back after a tap. The tests find the controls through the panel's
 * controller or by object name, then tap their centres.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "UITestSupport.h"
#include "config/ZavGameConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Slider.h"
#include "ui/SettingsPanelTemplate.h"
#include "ui/ZavSettingController.h"

using namespace quarzo;
using engine::GameObject;
using engine::test::UIFixture;
namespace ui = engine::ui;

namespace {

class SettingsPanelTest : public ::testing::Test {
  protected:
    // The process id in the file name keeps test processes running at the same time apart. The
    // file is set before deleteAll, which would otherwise clear whatever preferences were in use
    // before.
    SettingsPanelTest() {
        prefsFile = std::filesystem::temp_directory_path() /
                    ("quarzo-ui-prefs-" + std::to_string(::getpid()) + ".json");
        engine::Preferences::setFile(prefsFile.string());
        engine::Preferences::deleteAll();
    }
    // Preferences are pointed away from the temporary file before it is removed.
    ~SettingsPanelTest() override {
        engine::Preferences::setFile("");
        std::filesystem::remove(prefsFile);
    }
    // The midpoint of two opposite corners is the centre, whatever the pivot.
    glm::vec2 centreOf(GameObject& o) const {
        const auto& c = ui::rectOf(o).worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }

    std::filesystem::path prefsFile;
    UIFixture f;
};

TEST_F(SettingsPanelTest, TheSwitchesShowAndStoreTheSoundPreferences) {
    // Saved before the panel is built, so that it has values to show. Music off and sound on
    // differ, so a mix-up of the two sliders would be noticed.
    ZavGameConfig::SaveBMGPrefs(0);
    ZavGameConfig::SaveAudioPrefs(1);
    GameObject& panel = SettingsPanelTemplate::build(&f.canvas->gameObject());
    f.step();
    auto* controller = panel.getComponent<ZavSettingController>();
    ASSERT_NE(controller, nullptr);
    ui::Slider& music = *controller->musicBar;
    ui::Slider& sound = *controller->audioBar;
    EXPECT_EQ(music.value(), 0.0f);
    EXPECT_EQ(sound.value(), 1.0f);

    f.tap(centreOf(music.gameObject()));
    EXPECT_EQ(music.value(), 1.0f);
    EXPECT_TRUE(ZavGameConfig::IsBMGOn());
    f.tap(centreOf(sound.gameObject()));
    EXPECT_FALSE(ZavGameConfig::IsAudioOn());
}

TEST_F(SettingsPanelTest, TheCloseButtonHidesThePanel) {
    GameObject& panel = SettingsPanelTemplate::build(&f.canvas->gameObject());
    f.step();
    GameObject* close = nullptr;
    // Goes down two levels by name, from the panel to its card and from there to the button.
    for (GameObject* o : panel.children())
        if (o->name() == "Card")
            for (GameObject* c : o->children())
                if (c->name() == "SettingsCloseButton")
                    close = c;
    ASSERT_NE(close, nullptr);
    f.tap(centreOf(*close));
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
