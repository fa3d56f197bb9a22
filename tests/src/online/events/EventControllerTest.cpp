/*
 * Calls EventController methods in a bare engine and reads the resulting analytics events back
 * from an in-memory sink. The sink is installed before the controller is created, and the checks
 * then look at the newest event's name and its optional dictionary. The last test uses no fixture:
 * it writes two events to a temporary file through the JSON-lines sink and parses them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "online/EventController.h"

using engine::AnalyticsDictionary;
using engine::AnalyticsValue;
using quarzo::EventController;

namespace {

class EventControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sink = std::make_shared<engine::MemoryAnalyticsSink>();
        engine::AnalyticsSink::install(sink);
        events = &engine::GameObject::create("events").addComponent<EventController>();
    }
    // Needs at least one recorded event, since back() on an empty vector is undefined.
    const engine::AnalyticsEvent& last() const { return sink->events.back(); }

    engine::Engine engine;
    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
    EventController* events = nullptr;
};

TEST_F(EventControllerTest, LevelNamesFollowTheCodes) {
    struct Case {
        int code;
        const char* name;
    };
    // An unlisted code such as 42 still sends level_start, with an empty name.
    for (Case c : {Case{9901, "arcade"}, Case{9902, "time"}, Case{9903, "distance"},
                   Case{9904, "peri"}, Case{9905, "dunk"}, Case{9906, "3ptr"}, Case{42, ""}}) {
        events->levelStart(c.code);
        EXPECT_EQ(last().name, "level_start");
        ASSERT_TRUE(last().parameters);
        EXPECT_EQ(*last().parameters, (AnalyticsDictionary{{"name", std::string(c.name)}}));
    }
}

TEST_F(EventControllerTest, OpenUIKeepsOrBuildsTheDictionary) {
    std::optional<AnalyticsDictionary> none;
    events->openUI("shop", none);
    EXPECT_EQ(last().name, "open_ui_shop");
    EXPECT_FALSE(last().parameters);
    EXPECT_FALSE(none);

    // Unlike "shop", this name has no event of its own here: it travels under "ui" in a dictionary
    // that openUI creates in the caller's optional.
    events->openUI("settings", none);
    EXPECT_EQ(last().name, "open_ui");
    EXPECT_EQ(*last().parameters, (AnalyticsDictionary{{"ui", std::string("settings")}}));
    EXPECT_TRUE(none) << "the caller's dictionary is changed";

    std::optional<AnalyticsDictionary> given =
        AnalyticsDictionary{{"ui", std::string("old")}, {"x", 1LL}};
    // An existing "ui" value is overwritten, while the unrelated "x" entry survives.
    events->openUI("rank", given);
    EXPECT_EQ(*last().parameters, (AnalyticsDictionary{{"ui", std::string("rank")}, {"x", 1LL}}));
}

TEST_F(EventControllerTest, EventsWithoutDictionaryAndWithIntegers) {
    events->popLuckShot();
    EXPECT_EQ(last().name, "pop_luckyshot");
    EXPECT_FALSE(last().parameters);
    events->adInterLevelEnd(9902, 3);
    EXPECT_EQ(*last().parameters,
              (AnalyticsDictionary{{"name", std::string("time")}, {"res", 3LL}}));
}

TEST_F(EventControllerTest, AdFailureAndBannerAlsoLog) {
    std::vector<std::string> lines;
    auto previous = engine::Log::setCapture([&](std::string_view l) { lines.emplace_back(l); });
    events->adFailToLoad("banner", 1);
    events->bannerAd("show");
    // The capture lambda refers to the local lines vector, so it is replaced before that vector
    // goes away.
    engine::Log::setCapture(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"EventController.adFailToLoad banner 1",
                                               "EventController.bannerAd show"}));
    EXPECT_EQ(sink->events.size(), 2u);
}

TEST_F(EventControllerTest, SecondInstanceDestroysItsOwnObject) {
    engine::GameObject& second = engine::GameObject::create("events2");
    second.addComponent<EventController>();
    // The extra object is looked up only after a full frame, which gives its removal time to
    // happen.
    engine.frame();
    EXPECT_EQ(EventController::instance, events);
    EXPECT_EQ(engine::GameObject::find("events2"), nullptr);
    EXPECT_TRUE(events->gameObject().survivesSceneLoads());
}

TEST(JsonLinesAnalyticsSinkTest, WritesOneLinePerEvent) {
    const auto path = std::filesystem::temp_directory_path() / "quarzo_analytics_test.jsonl";
    std::filesystem::remove(path);
    {
        // The inner scope destroys the sink before the file is opened for reading.
        engine::JsonLinesAnalyticsSink sink(path.string());
        sink.customEvent({0, "level_start", AnalyticsDictionary{{"name", std::string("time")}}});
        // Times are milliseconds since the Unix epoch: 1500 is written as 00:00:01.500Z.
        sink.customEvent({1500, "pop_luckyshot", std::nullopt});
    }
    std::ifstream in(path);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    auto first = nlohmann::json::parse(a);
    EXPECT_EQ(first["time"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(first["params"]["name"], "time");
    auto second = nlohmann::json::parse(b);
    // On a non-const object, operator[] yields null for an absent key too, so this accepts both a
    // null and a left-out "params".
    EXPECT_TRUE(second["params"].is_null());
    EXPECT_EQ(second["time"], "1970-01-01T00:00:01.500Z");
    std::filesystem::remove(path);
}

}  // namespace
