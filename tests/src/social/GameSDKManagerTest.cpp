/*
 * Exercises the bridge between the game and its host in both directions. Incoming messages are
 * sent by receiver and method name through the engine's HostBridge, and the tests then read the
 * login and video flags or the friends list they changed. Outgoing static calls are caught by a
 * recorder attached as the host. The last test needs no engine and checks the ordering of the
 * friends list by score.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HostBridge.h"
#include "social/GameSDKManager.h"

using namespace quarzo;

namespace {

class GameSDKManagerTest : public ::testing::Test {
  protected:
    // Addresses the message by object name, so it reaches the component only because the fixture
    // names its object as the receiver. One frame is run afterwards, so the checks see the state
    // that the message leaves behind.
    void hostSends(const std::string& method, const std::string& text) {
        engine::HostBridge::of(engine).sendMessage(GameSDKManager::RECEIVER_NAME, method, text);
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& info : bridge.facebookRankList)
            out.push_back(info.name);
        return out;
    }

    // Must stay above the bridge: members are initialised in the order they are declared, and the
    // bridge's object is created in this engine.
    engine::Engine engine;
    GameSDKManager& bridge =
        engine::GameObject::create("GameSDKManager").addComponent<GameSDKManager>();
};

TEST_F(GameSDKManagerTest, WithoutAHostNothingIsSignedInAndNoVideoIsAvailable) {
    EXPECT_FALSE(engine::HostBridge::hostAvailable());
    EXPECT_FALSE(GameSDKManager::HasHost()) << "the screens hide what only a host can do";
    // With no host to answer, these calls have to return quietly and leave the flags below false.
    GameSDKManager::FacebookLogin();
    GameSDKManager::FacebookGetFriendsScore();
    GameSDKManager::googleUploadLB(120, 0);
    engine.frame();
    EXPECT_FALSE(GameSDKManager::GetFacebookLoginStatus());
    EXPECT_FALSE(GameSDKManager::GetGoogleLoginStatus());
    EXPECT_FALSE(GameSDKManager::HasVideo());
}

// A host joined at run time (the browser page's script, here a recorder) gets each call with
// its arguments, and the bridge reports it present until it leaves.
TEST_F(GameSDKManagerTest, AnAttachedHostGetsTheCallsWhileItIsThere) {
    struct Call {
        std::string activity, method;
        std::vector<engine::HostBridge::Argument> args;
    };
    std::vector<Call> calls;
    engine::HostBridge& host = engine::HostBridge::of(engine);
    host.attachHost([&calls](const std::string& activity, const std::string& method,
                             const std::vector<engine::HostBridge::Argument>& args) {
        // Copies the call, as the references are only good while the host function runs.
        calls.push_back({activity, method, args});
    });
    EXPECT_TRUE(GameSDKManager::HasHost());
    GameSDKManager::GoogleShare();
    GameSDKManager::googleUploadLB(120, 3);
    GameSDKManager::FacebookGetUserInfo("42");
    ASSERT_EQ(calls.size(), 3u);
    // The class name travels as the activity, which tells the host where the method belongs.
    EXPECT_EQ(calls[0].activity, GameSDKManager::ANDROID_CLASS);
    EXPECT_EQ(calls[0].method, "googleShare");
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].method, "googleUploadLB");
    // Numbers arrive as numbers and in parameter order, whereas the user id below stays text even
    // though it is all digits.
    EXPECT_EQ(calls[1].args, (std::vector<engine::HostBridge::Argument>{120, 3}));
    EXPECT_EQ(calls[2].args, (std::vector<engine::HostBridge::Argument>{std::string("42")}));

    host.detachHost();
    EXPECT_FALSE(GameSDKManager::HasHost());
    GameSDKManager::GoogleLike();
    EXPECT_EQ(calls.size(), 3u) << "no host, no call";
}

TEST_F(GameSDKManagerTest, OnlyTheExactTextTrueCounts) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"True", false}, {"1", false}, {"", false}, {"true ", false}};
    // The order matters: "true" comes first and sets both flags, so "True" must actively clear
    // them. Each message replaces the flag instead of only being able to raise it.
    for (const auto& c : cases) {
        hostSends("OnMessageFacebookLogin", c.text);
        EXPECT_EQ(GameSDKManager::GetFacebookLoginStatus(), c.expected) << c.text;
        hostSends("OnMessageCheckVideo", c.text);
        EXPECT_EQ(GameSDKManager::HasVideo(), c.expected) << c.text;
    }
}

TEST_F(GameSDKManagerTest, ScoresMessageRebuildsTheListInArrivalOrder) {
    hostSends("OnMessageFacebookGetScore",
              R"({"result":{"data":[
                  {"user":{"id":"11","name":"Ann"},"score":40},
                  {"user":{"id":"12","name":"Bo"},"score":95},
                  {"user":{"id":"13"}},
                  {"score":7}]}})");
    // Incomplete entries keep their place in the list. Ann's 40 stays ahead of Bo's 95, so sorting
    // is left to whoever shows the list.
    ASSERT_EQ(bridge.facebookRankList.size(), 4u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bo", "", ""}));
    EXPECT_EQ(bridge.facebookRankList[1].score, 95);
    EXPECT_EQ(bridge.facebookRankList[2].score, 0) << "a missing score reads as 0";
    EXPECT_EQ(bridge.facebookRankList[3].id, "") << "a missing user reads as no text";
    EXPECT_EQ(bridge.facebookRankList[0].imageSource, "");
}

TEST_F(GameSDKManagerTest, RootIsTheFirstItemOfATopLevelArrayToo) {
    // The root's first item is used whatever its kind or name: the first member of an object,
    // called "result" or "r" in these tests, or the first element of an array. The empty second
    // element here must not clear the list.
    hostSends("OnMessageFacebookGetScore",
              R"([{"data":[{"user":{"id":"1","name":"Cy"},"score":3}]}, {"data":[]}])");
    EXPECT_EQ(names(), std::vector<std::string>{"Cy"});
}

TEST_F(GameSDKManagerTest, EmptyOrInvalidScoresMessagesEmptyTheList) {
    const char* messages[] = {R"({"r":{"data":[]}})", "not json", "{",
                              R"({"r":{"data":5}})",  "[]",       "42"};
    for (const char* message : messages) {
        // Starts from an old entry, so an empty list afterwards proves that even an unreadable
        // message discards what was there. The cases cover broken text, data that is not an array,
        // and a root without items.
        bridge.facebookRankList = {{"1", "Old", 10, ""}};
        hostSends("OnMessageFacebookGetScore", message);
        EXPECT_TRUE(bridge.facebookRankList.empty()) << message;
    }
}

TEST_F(GameSDKManagerTest, UserInfoStoresThePictureOfTheFirstMatchingFriendOnly) {
    // Two entries share the id 7, and only the earlier one may receive the picture.
    bridge.facebookRankList = {{"7", "A", 1, ""}, {"8", "B", 2, ""}, {"7", "C", 3, ""}};
    hostSends("OnMessageFacebookGetUserInfo",
              R"({"r":{"id":"7","picture":{"data":{"url":"https://pics/7.png"}}}})");
    EXPECT_EQ(bridge.facebookRankList[0].imageSource, "https://pics/7.png");
    EXPECT_EQ(bridge.facebookRankList[2].imageSource, "");

    // An unknown id, unreadable text and a missing id all leave the list as it is, unlike a bad
    // scores message, which empties it.
    const char* ignored[] = {R"({"r":{"id":"99","picture":{"data":{"url":"x"}}}})", "garbage",
                             R"({"r":{"picture":{"data":{"url":"y"}}}})"};
    for (const char* message : ignored) {
        hostSends("OnMessageFacebookGetUserInfo", message);
        EXPECT_EQ(bridge.facebookRankList[0].imageSource, "https://pics/7.png") << message;
        EXPECT_EQ(bridge.facebookRankList[1].imageSource, "") << message;
    }
}

TEST(UserComparerTest, SortsHighestFirstEvenAcrossTheWholeIntRange) {
    // The difference of these two does not fit an int. A comparer that subtracted would typically
    // wrap to -1 and put the lowest score first.
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    std::vector<FacebookUserInfo> list = {
        {"a", "low", kMin, ""}, {"b", "high", kMax, ""}, {"c", "zero", 0, ""}, {"d", "mid", 5, ""}};
    std::stable_sort(list.begin(), list.end(), UserComparer());
    std::vector<std::string> order;
    for (const auto& u : list)
        order.push_back(u.name);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "mid", "zero", "low"}));
    // The list is sorted by now, so index 3 is "low" and index 0 is "high". A positive result
    // places the first argument after the second.
    EXPECT_GT(UserComparer::Compare(list[3], list[0]), 0);
    EXPECT_LT(UserComparer::Compare(list[0], list[3]), 0);
    EXPECT_EQ(UserComparer::Compare(list[1], list[1]), 0);
}

}  // namespace
