#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "audio/Global.h"
#include "config/ZavGameConfig.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "support/TempDataDir.h"

namespace quarzo::test {

// A fresh install: an engine on a manual clock with silent audio, an empty data directory
// (so an empty preference store) and the shipped assets.
class ConfigFixture : public ::testing::Test {
  protected:
    ConfigFixture() {
        engine.addSubsystem<engine::AudioSubsystem>(std::make_unique<engine::NullAudioDevice>());
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        engine::Preferences::setFile({});
    }
    ~ConfigFixture() override { engine::Resources::setRoot({}); }

    void frame() {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }

    // An assets folder of our own under the data directory holding the given files.
    void useAssets(std::initializer_list<std::pair<const char*, const char*>> files) {
        std::filesystem::path root = data.path() / "assets";
        for (const auto& [name, text] : files) {
            std::filesystem::path p = root / name;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << text;
        }
        engine::Resources::setRoot(root.string());
    }

    TempDataDir data;
    engine::Engine engine;
};

}  // namespace quarzo::test
