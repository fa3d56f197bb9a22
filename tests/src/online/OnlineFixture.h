#pragma once
#include <memory>
#include <string>

#include "ScriptedHttpServer.h"
#include "StoreFixture.h"
#include "engine/core/GameObject.h"

namespace quarzo::testing_online {

// A store in a temporary data directory, a scripted game server on loopback as the configured
// base URL, and the frame loop: each step advances the manual clock by 1/60 s, and requests in
// flight are then settled at that instant (frames without clock advance, bounded in wall time),
// so replies arrive at a fixed game time whatever the machine's speed.
class OnlineFixture : public testing_store::StoreFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Engine and data directory only; the components under test are added by the test.
    void openEngine();
    engine::GameObject& holder();
    void step(double seconds);
    void settle();
    int requestsTo(const std::string& endpoint) const;
    bool logged(const std::string& line) const;
    int loggedCount(const std::string& prefix) const;

    std::unique_ptr<testing_http::ScriptedHttpServer> server;
    engine::GameObject* holder_ = nullptr;
};

}  // namespace quarzo::testing_online
