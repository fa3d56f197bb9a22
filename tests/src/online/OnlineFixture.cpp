/*
 * Gives each online test its own scripted server and an engine whose requests go to it through
 * ZavGameConfig::homeUrl. openEngine must run before holder, settle or step, because those use the
 * engine and the holder object it creates. step is the usual driver: it advances the manual clock
 * one frame at a time and lets settle finish the requests that are under way.
 */
#include "OnlineFixture.h"

#include <chrono>

#include "config/ZavGameConfig.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/HttpClient.h"
#include "online/SessionCredential.h"

namespace quarzo::testing_online {

void OnlineFixture::SetUp() {
    StoreFixture::SetUp();
    // The credential lives for a run; every case is a run of its own.
    SessionCredential::clear();
    server = std::make_unique<testing_http::ScriptedHttpServer>(
        [](const testing_http::Request&) { return testing_http::Action::reply("{}"); });
    ZavGameConfig::homeUrl = server->baseUrl() + "/quarzo";
}

void OnlineFixture::TearDown() {
    close();
    server.reset();
    SessionCredential::clear();
    StoreFixture::TearDown();
}

void OnlineFixture::openEngine() {
    resetStores();
    engine = std::make_unique<engine::Engine>();
    engine::DataDirectory::set(dir.string());
    engine::HttpOptions options;
    options.connectTimeoutMs = 1000;
    // Shorter than the 5 s limit in settle, so a request that is never answered ends as a failure
    // inside settle.
    options.totalTimeoutMs = 2000;
    engine::HttpClient::of(*engine).setOptions(options);
    holder_ = &engine::GameObject::create("GameManager");
}

engine::GameObject& OnlineFixture::holder() {
    return *holder_;
}

void OnlineFixture::settle() {
    auto& http = engine::HttpClient::of(*engine);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        engine->frame();
}

void OnlineFixture::step(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.6 s gives 36, and 1.0 / 60.0 gives 1 even if the
    // product falls just below 1.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        engine->manualClock()->advance(1.0 / 60.0);
        engine->frame();
        settle();
    }
}

int OnlineFixture::requestsTo(const std::string& endpoint) const {
    return static_cast<int>(server->requestsTo("/quarzo" + endpoint).size());
}

bool OnlineFixture::logged(const std::string& line) const {
    for (const auto& l : logLines)
        if (l == line)
            return true;
    return false;
}

int OnlineFixture::loggedCount(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 can only match at the start of the line, so this is a prefix test.
    for (const auto& l : logLines)
        n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace quarzo::testing_online
