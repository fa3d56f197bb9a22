/*
 * Sets up a test fixture that runs each case against a live server on its own database, with the
 * backend name as the test parameter. SetUp creates the database, opens storage at its location
 * and starts the server on that storage; the virtual settings methods are called along the way, so
 * a derived suite changes them by overriding.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ServerHarness.h"

namespace quarzo::test {

// A server on a fresh database, once per backend: every case runs on SQLite and on PostgreSQL.
class BackendTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::string skipReason;
        _database = TestDatabase::create(GetParam(), skipReason);
        // A skip here bypasses the test body, yet TearDown still runs, then with empty pointers.
        if (!_database) {
            GTEST_SKIP() << skipReason;
        }
        storage = openStorage(_database->location(), storageOptions());
        server = std::make_unique<TestServer>(*storage, serviceSettings(), httpSettings());
    }

    // Reverse order of SetUp: the server was given a reference to the storage, and the storage was
    // opened on the database.
    void TearDown() override {
        server.reset();
        storage.reset();
        _database.reset();
    }

    virtual StorageOptions storageOptions() { return smallPool(); }
    virtual ServiceSettings serviceSettings() {
        ServiceSettings settings;
        settings.rankCacheMilliseconds = 0;
        return settings;
    }
    virtual HttpSettings httpSettings() {
        HttpSettings settings;
        settings.requestsPerSecond = 0;
        return settings;
    }

    std::unique_ptr<Storage> storage;
    std::unique_ptr<TestServer> server;

  private:
    std::unique_ptr<TestDatabase> _database;
};

// The backend becomes the test name's suffix, as in Backends/Suite.Case/sqlite.
inline std::string backendName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

#define QUARZO_ON_EVERY_BACKEND(Suite)                                                   \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values("sqlite", "postgresql"), \
                             ::quarzo::test::backendName)

}  // namespace quarzo::test
