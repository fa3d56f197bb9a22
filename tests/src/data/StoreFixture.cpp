/*
 * Gives each test its own temporary directory and log capture, and starts or stops the engine, the
 * database component and the data singletons on top of it. Both open() and close() drop the
 * singletons, so what a test reads after a reopen has to come from the directory, which stays
 * until TearDown() deletes it.
 */
#include "StoreFixture.h"

#include <unistd.h>

#include "data/DataAchieve.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace quarzo::testing_store {

void StoreFixture::SetUp() {
    static int serial = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id separates test programs running side by side; the serial separates tests of
    // the same name within one process.
    dir = std::filesystem::temp_directory_path() /
          ("quarzo-store-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" +
           info->name());
    std::filesystem::remove_all(dir);
    engine::Log::setStderr(false);
    // The capture holds `this`, so TearDown() has to clear it before the fixture dies.
    engine::Log::setCapture([this](std::string_view line) { logLines.emplace_back(line); });
}

void StoreFixture::TearDown() {
    close();
    engine::Log::setCapture(nullptr);
    engine::Log::setStderr(true);
    std::filesystem::remove_all(dir);
}

void StoreFixture::resetStores() {
    DataPlayer::destroyInstance();
    DataBooking::destroyInstance();
    DataLevelsTry::destroyInstance();
    DataDress::destroyInstance();
    DataAchieve::destroyInstance();
}

void StoreFixture::open(bool initStores) {
    resetStores();
    engine = std::make_unique<engine::Engine>();
    engine::DataDirectory::set(dir.string());
    engine::GameObject::create("db").addComponent<DBController>();
    if (initStores)
        this->initStores();
}

void StoreFixture::initStores() {
    DBController::instance->initTables();
    DataPlayer::getInstance().initData();
    DataDress::getInstance().initData();
    DataAchieve::getInstance().initData();
}

void StoreFixture::close() {
    // The stores still exist while the engine and its components are being torn down.
    engine.reset();
    resetStores();
}

std::int64_t StoreFixture::count(const std::string& sqlFrom) {
    return con().queryInt64("SELECT COUNT(*) FROM " + sqlFrom);
}

void StoreFixture::runFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6.5, cut to 6 frames.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        engine->manualClock()->advance(1.0 / 60.0);
        engine->frame();
    }
}

}  // namespace quarzo::testing_store
