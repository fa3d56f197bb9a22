#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DBController.h"
#include "engine/core/Engine.h"

namespace quarzo::testing_store {

// A fresh data directory per test and an engine on a manual clock; the database opened the way
// start-up opens it. reopen() ends the "process" (engine, connection, stores) and starts again on
// the same directory.
class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Engine, data directory and a DBController; the tables and stores when `initStores`.
    void open(bool initStores = true);
    // The start-up sequence: tables, then the player record, cosmetics and achievements.
    void initStores();
    void close();
    void reopen() {
        close();
        open();
    }
    static void resetStores();

    SqliteConnection& con() { return DBController::connection(); }
    std::int64_t count(const std::string& sqlFrom);
    std::string dbPath() const { return (dir / "quarzo").string(); }
    // Runs frames of 1/60 s for `seconds` of clock time.
    void runFor(double seconds);

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> logLines;
};

}  // namespace quarzo::testing_store
