#include "app/AppHooks.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"

namespace quarzo {

namespace {

// Clips come from the app's resources, whose folder an earlier step sets. Headless runs
// (tests, the bot, benchmarks) never open a sound card: they get the silent
// device, which still keeps time, so clips end and loops go on as they would with sound.
const AppSetupRegistrar audioSetup(kSetupAudio, "audio",
                                   [](engine::Engine& engine, const AppOptions& options) {
                                       std::unique_ptr<engine::AudioDevice> device;
                                       if (options.headless)
                                           device = std::make_unique<engine::NullAudioDevice>();
                                       else
                                           device = engine::audio::openOutputDevice();
                                       engine.addSubsystem<engine::AudioSubsystem>(
                                           std::move(device));
                                   });

}  // namespace

}  // namespace quarzo
