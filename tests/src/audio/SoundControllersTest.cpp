/*
 * Runs the music and effect controllers on an engine with a NullAudioDevice and judges them by the
 * voices that device holds: their clip, gain, loop flag and position. The fixture builds a
 * persistent object carrying both controllers and the game config, plus a UI manager on an object
 * of its own. Tests call the controllers directly or go through the UI's settings methods, then
 * read the device, the audio sources and the saved preferences. Time passes only in run(), so a
 * check made without it sees the state right after the call.
 */
#include <gtest/gtest.h>

#include "game/GameController.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/ZavBmgController.h"
#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "ui/ZavUIManager.h"

using namespace quarzo;
using engine::NullAudioDevice;
using engine::VoiceId;
using engine::VoiceState;

namespace {

// The engine is a member, so each test gets its own objects and device. The raw pointers below
// only observe what the engine and its audio subsystem hold.
class SoundControllersTest : public ::testing::Test {
  protected:
    SoundControllersTest() {
        // The process id keeps test processes that run side by side from sharing one preferences
        // file.
        prefsFile = std::filesystem::temp_directory_path() /
                    ("quarzo-audio-prefs-" + std::to_string(::getpid()) + ".json");
        engine::Preferences::setFile(prefsFile.string());
        // Without this, a music or effect setting saved by an earlier run under the same file name
        // would decide how a test starts.
        engine::Preferences::deleteAll();
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        auto null = std::make_unique<NullAudioDevice>();
        // Taken before the move below, which empties the local pointer and hands the device to the
        // subsystem.
        device = null.get();
        engine.addSubsystem<engine::AudioSubsystem>(std::move(null));
    }
    // The body runs before the members are destroyed, so the engine still exists when the
    // preferences file is removed.
    ~SoundControllersTest() override {
        engine::Preferences::setFile("");
        std::filesystem::remove(prefsFile);
    }
    void SetUp() override {
        // The persistent object as the start-up creates it, in the same order.
        engine::GameObject& global = engine::GameObject::create("Global");
        engine::GameObject::dontDestroyOnLoad(global);
        bmg = &global.addComponent<ZavBmgController>();
        sound = &global.addComponent<ZavSoundController>();
        global.addComponent<ZavGameConfig>();
        ui = &engine::GameObject::create("UI").addComponent<ZavUIManager>();
    }
    void run(double seconds) {
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
        // without it run(1.0) would make an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            engine.manualClock()->advance(0.1);
            engine.frame();
        }
    }
    // The live voices of one source's clip name.
    std::vector<const NullAudioDevice::Voice*> voicesOf(const std::string& clip) const {
        std::vector<const NullAudioDevice::Voice*> out;
        for (VoiceId id : device->liveVoices())
            if (device->voice(id)->clip->name() == clip)
                out.push_back(device->voice(id));
        return out;
    }
    // Recognises the music by clip identity and returns the first match. A paused voice still
    // counts as live, so a result does not mean that music is heard; that takes the source's
    // isPlaying().
    const NullAudioDevice::Voice* musicVoice() const {
        for (VoiceId id : device->liveVoices()) {
            const auto* v = device->voice(id);
            if (v->clip == bmg->bmgClips[0] || v->clip == bmg->bmgClips[1])
                return v;
        }
        return nullptr;
    }

    std::filesystem::path prefsFile;
    engine::Engine engine;
    NullAudioDevice* device = nullptr;
    ZavBmgController* bmg = nullptr;
    ZavSoundController* sound = nullptr;
    ZavUIManager* ui = nullptr;
};

TEST_F(SoundControllersTest, EveryEffectPlaysItsClipOnceOnTheSharedSource) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { sound->playButton(); }, "button"},
        {[&] { sound->playReadyGo(); }, "ready_go"},
        {[&] { sound->playGameOver(); }, "game_over"},
        {[&] { sound->playPassLevel(); }, "pass_level"},
        {[&] { sound->playGoal(); }, "goal"},
        {[&] { sound->playCountDown(); }, "count_down"},
        {[&] { sound->playClearGoal(); }, "goal_clear"},
        {[&] { sound->playClearSpecialGoal(); }, "goal_clear_special"},
        {[&] { sound->playNewRecord(); }, "new_record"},
        {[&] { sound->playGetCoins(); }, "get_coins"},
    };
    // No frame runs between the two calls, so both voices are still live when counted; a source
    // that restarted its clip would show one.
    for (const auto& [play, clip] : cases) {
        play();
        play();  // effects overlap rather than restart
        const auto voices = voicesOf(clip);
        ASSERT_EQ(voices.size(), 2u) << clip;
        EXPECT_FALSE(voices[0]->settings.loop) << clip;
        EXPECT_FLOAT_EQ(voices[0]->settings.gain, 1.0f) << clip;
    }
    EXPECT_TRUE(sound->thisAudio->isPlaying());
    EXPECT_EQ(sound->ballImpactFloor.size(), 4u);
    EXPECT_GE(sound->ballWoofs.size(), 2u) << "the ball throws with the second woof";
}

TEST_F(SoundControllersTest, EffectsOffMuteTheSharedSourceAndOnUnmutesAPlayingEffect) {
    ui->EffectSetting(0.0f);
    EXPECT_EQ(engine::Preferences::getInt("Audio", -1), 0);
    sound->playPassLevel();
    const auto muted = voicesOf("pass_level");
    ASSERT_EQ(muted.size(), 1u) << "the clip still plays, silent";
    EXPECT_FLOAT_EQ(muted[0]->settings.gain, 0.0f);

    // The muted voice has to outlive this half second, since the check after it expects the same
    // single voice with its gain raised, not a newly started one.
    run(0.5);
    ui->EffectSetting(1.0f);
    const auto audible = voicesOf("pass_level");
    ASSERT_EQ(audible.size(), 1u);
    EXPECT_FLOAT_EQ(audible[0]->settings.gain, 1.0f) << "audible at once";
    EXPECT_EQ(engine::Preferences::getInt("Audio", -1), 1);
}

TEST_F(SoundControllersTest, EachEffectAppliesThePreferenceItself) {
    // This writes the preference without telling the controller, so the gain of 0 below can only
    // come from playButton() reading it.
    ZavGameConfig::SaveAudioPrefs(0);  // changed behind the controller's back
    sound->playButton();
    EXPECT_FLOAT_EQ(voicesOf("button").at(0)->settings.gain, 0.0f);
    ZavGameConfig::SaveAudioPrefs(1);
    sound->playGoal();
    // The button voice started muted. It rises to 1 because playGoal() sets the volume of the
    // source that both effects share.
    EXPECT_FLOAT_EQ(voicesOf("button").at(0)->settings.gain, 1.0f)
        << "the next effect unmutes the whole source";
}

TEST_F(SoundControllersTest, SliderValuesCountByTruncation) {
    struct Case {
        float val;
        int music;  // preference afterwards
        bool playing;
    };
    // The cases run in sequence, each from the state the one before it left. So 0.99 is tried with
    // the music already off and 1.4 with it already on; both must leave things as they are.
    bmg->PlayOutGame();
    // From music on and playing.
    const Case cases[] = {{0.9f, 0, false}, {0.99f, 0, false}, {1.0f, 1, true},
                          {1.4f, 1, true},  {0.0f, 0, false},  {1.0f, 1, true}};
    for (const Case& c : cases) {
        ui->MusicSetting(c.val);
        EXPECT_EQ(engine::Preferences::getInt("Music", -1), c.music) << c.val;
        EXPECT_EQ(bmg->audioSource->isPlaying(), c.playing) << c.val;
    }
    ui->EffectSetting(0.9f);
    EXPECT_EQ(engine::Preferences::getInt("Audio", -1), 0);
    EXPECT_FLOAT_EQ(sound->thisAudio->volume(), 0.0f);
}

TEST_F(SoundControllersTest, SwitchingMusicOffAndOnRestartsTheTrackFromItsBeginning) {
    bmg->PlayOutGame();
    run(2.0);
    ASSERT_NE(musicVoice(), nullptr);
    // The tolerance is just over one 0.1 s frame, so it does not matter whether the voice counts
    // the frame in which it started.
    EXPECT_NEAR(musicVoice()->position, 2.0, 0.11);

    ui->MusicSetting(0.0f);
    ASSERT_NE(musicVoice(), nullptr);
    EXPECT_FALSE(bmg->audioSource->isPlaying()) << "paused, not stopped";
    run(1.0);
    ui->MusicSetting(1.0f);
    ASSERT_NE(musicVoice(), nullptr);
    EXPECT_EQ(musicVoice()->clip, bmg->bmgClips[0]) << "no session core: the out-of-game track";
    // Exactly zero, as no frame has run since the music was switched on; resuming the paused voice
    // would read about 2.0.
    EXPECT_DOUBLE_EQ(musicVoice()->position, 0.0);
    EXPECT_TRUE(musicVoice()->settings.loop);
    EXPECT_FLOAT_EQ(musicVoice()->settings.gain, ZavBmgController::kMusicVolume)
        << "the music keeps its place under the effects";
    // A count of two also means that the click of the first MusicSetting() call and the paused
    // voice are both gone.
    EXPECT_EQ(device->liveVoices().size(), 2u) << "the click and the music, nothing left paused";
}

TEST_F(SoundControllersTest, MusicSwitchedOnInAGameSceneStartsTheInGameTrack) {
    ui->MusicSetting(0.0f);  // off at launch: nothing plays
    EXPECT_EQ(musicVoice(), nullptr);
    // The presence of a GameController decides the track: with it, switching on picks bmgClips[1],
    // and without it, as in the test before, bmgClips[0].
    engine::GameObject::create("GameController").addComponent<GameController>();
    ui->MusicSetting(1.0f);
    ASSERT_NE(musicVoice(), nullptr);
    EXPECT_EQ(musicVoice()->clip, bmg->bmgClips[1]);
}

TEST_F(SoundControllersTest, AskingForThePlayingTrackDoesNotRestartIt) {
    bmg->PlayOutGame();
    run(1.0);
    bmg->PlayOutGame();  // the next menu scene asks again
    // A restart would put the position back to 0.
    EXPECT_NEAR(musicVoice()->position, 1.0, 0.11);
    bmg->PlayInGame();
    EXPECT_EQ(musicVoice()->clip, bmg->bmgClips[1]);
    EXPECT_DOUBLE_EQ(musicVoice()->position, 0.0);
    bmg->Resume();  // playing: nothing to do
    EXPECT_EQ(musicVoice()->clip, bmg->bmgClips[1]);
    bmg->Stop();
    // Unlike switching the music off in the settings, which keeps a paused voice, Stop() leaves no
    // live voice.
    EXPECT_EQ(musicVoice(), nullptr);
}

TEST_F(SoundControllersTest, FlightLoopStartsOnlyOnAQuietSourceAndStopClearsIt) {
    sound->playBallInWind();
    ASSERT_TRUE(sound->thisAudio->isPlaying());
    EXPECT_TRUE(sound->thisAudio->loop());
    run(5.0);
    EXPECT_EQ(voicesOf("ball_in_wind").size(), 1u) << "loops on";
    // The source is busy with the loop, so this second request must not add a voice.
    sound->playBallInWind();
    EXPECT_EQ(voicesOf("ball_in_wind").size(), 1u);

    sound->Stop();
    EXPECT_TRUE(device->liveVoices().empty());
    EXPECT_EQ(sound->thisAudio->clip(), nullptr);
    EXPECT_FALSE(sound->thisAudio->loop());
}

TEST_F(SoundControllersTest, ASecondInstanceDestroysItsOwnObject) {
    // The late controllers give way to the first pair as soon as they are added, but their object
    // lives until a frame runs.
    engine::GameObject& extra = engine::GameObject::create("Late");
    auto& lateSound = extra.addComponent<ZavSoundController>();
    auto& lateBmg = extra.addComponent<ZavBmgController>();
    EXPECT_EQ(ZavSoundController::instance, sound);
    EXPECT_EQ(ZavBmgController::instance, bmg);
    EXPECT_EQ(lateSound.thisAudio, nullptr) << "only the first takes a source";
    EXPECT_EQ(lateBmg.audioSource, nullptr);
    // One frame is enough for the destruction. lateSound and lateBmg must not be used after it.
    run(0.1);
    EXPECT_EQ(engine::GameObject::find("Late"), nullptr);
    EXPECT_NE(engine::GameObject::find("Global"), nullptr);
}

TEST_F(SoundControllersTest, CloseDialogClicksAndHidesThePanel) {
    engine::GameObject& panel = engine::GameObject::create("SettingPanel");
    ui->closeDialog(&panel);
    // The panel is only deactivated, not destroyed, so it can still be read here.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(voicesOf("button").size(), 1u);
}

}  // namespace
