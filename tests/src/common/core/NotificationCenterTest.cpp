/*
 * Registers listeners with the process-wide NotificationCenter, notifies by name and reads from a
 * shared log who was called and in what order. Several tests end with listeners still registered,
 * and those are locals of the finished test. A name notified in one test must therefore not be
 * notified in another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/NotificationCenter.h"

using quarzo::DelegateNoti;
using quarzo::GenericDictionary;
using quarzo::NotificationCenter;

namespace {

// Listeners append to it as they are called, so its contents show both who ran and in which order.
// SetUp() empties it because it outlives each test.
std::vector<std::string> g_log;

struct Listener {
    std::string id;
    void OnChange(GenericDictionary*) { g_log.push_back(id); }
    void OnOther(GenericDictionary*) { g_log.push_back(id + ".other"); }
    void Throw(GenericDictionary*) { throw std::runtime_error("observer failed"); }
};

// Every test uses names of its own: the center is process-wide.
class NotificationCenterTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    NotificationCenter& center = NotificationCenter::getInstance();
};

TEST_F(NotificationCenterTest, NotifyForAnUnknownNameDoesNothing) {
    center.Notify("never_registered");
    EXPECT_FALSE(center.HasList("never_registered"));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(NotificationCenterTest, SameReceiverAndHandlerRegisterOnce) {
    Listener a{"a"};
    center.Register("t_once", DelegateNoti(&a, &Listener::OnChange));
    // A second DelegateNoti object with the same receiver and handler counts as the same observer,
    // so the log holds "a" once, not twice.
    center.Register("t_once", DelegateNoti(&a, &Listener::OnChange));
    center.Notify("t_once");
    EXPECT_EQ(g_log, std::vector<std::string>{"a"});
}

TEST_F(NotificationCenterTest, FreshObserverUnregistersTheRegisteredOne) {
    Listener a{"a"}, b{"b"};
    center.Register("t_unreg", DelegateNoti(&a, &Listener::OnChange));
    center.Register("t_unreg", DelegateNoti(&b, &Listener::OnChange));
    // Receiver and handler must both match for a removal. Here only the receiver does, so a stays
    // registered until the third call.
    center.UnRegister("t_unreg", DelegateNoti(&a, &Listener::OnOther));  // other handler: no-op
    center.UnRegister("t_unknown_name", DelegateNoti(&a, &Listener::OnChange));
    center.UnRegister("t_unreg", DelegateNoti(&a, &Listener::OnChange));
    center.Notify("t_unreg");
    EXPECT_EQ(g_log, std::vector<std::string>{"b"});
    center.UnRegister("t_unreg", DelegateNoti(&b, &Listener::OnChange));
    EXPECT_TRUE(center.HasList("t_unreg")) << "an emptied list stays";
    EXPECT_EQ(center.ObserverCount("t_unreg"), 0u);
}

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderPerName) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // b goes in before a, so the expected order can only come from registration, not from sorting.
    // c listens under another name and must stay silent.
    center.Register("t_gem", DelegateNoti(&b, &Listener::OnChange));
    center.Register("t_gem", DelegateNoti(&a, &Listener::OnChange));
    center.Register("t_coin", DelegateNoti(&c, &Listener::OnChange));
    center.Notify("t_gem");
    EXPECT_EQ(g_log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(NotificationCenterTest, FailingObserverStopsTheDispatch) {
    Listener a{"a"}, bad{"bad"}, c{"c"};
    center.Register("t_fail", DelegateNoti(&a, &Listener::OnChange));
    center.Register("t_fail", DelegateNoti(&bad, &Listener::Throw));
    center.Register("t_fail", DelegateNoti(&c, &Listener::OnChange));
    // The exception leaves Notify(): a has already run and c, registered after the failing
    // observer, is not reached.
    EXPECT_THROW(center.Notify("t_fail"), std::runtime_error);
    EXPECT_EQ(g_log, std::vector<std::string>{"a"});
}

TEST_F(NotificationCenterTest, ParameterReachesEveryObserver) {
    // A type unrelated to Listener shows that an observer only needs a member function taking a
    // GenericDictionary pointer.
    struct Reader {
        int seen = 0;
        void Read(GenericDictionary* p) { seen = p->GetValue<int>("id"); }
    } r1, r2;
    center.Register("t_param", DelegateNoti(&r1, &Reader::Read));
    center.Register("t_param", DelegateNoti(&r2, &Reader::Read));
    GenericDictionary param;
    param.Add("id", 7);
    center.Notify("t_param", &param);
    EXPECT_EQ(r1.seen, 7);
    EXPECT_EQ(r2.seen, 7);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringDispatchIsNotCalled) {
    struct Remover {
        Listener* victim;
        void Go(GenericDictionary*) {
            NotificationCenter::getInstance().UnRegister("t_remove",
                                                         DelegateNoti(victim, &Listener::OnChange));
        }
    };
    Listener victim{"victim"};
    Remover remover{&victim};
    // The remover has to be registered first, so that it runs while the victim is still waiting in
    // the same dispatch. The empty log shows that Notify() honours a removal made after it has
    // begun.
    center.Register("t_remove", DelegateNoti(&remover, &Remover::Go));
    center.Register("t_remove", DelegateNoti(&victim, &Listener::OnChange));
    center.Notify("t_remove");
    EXPECT_TRUE(g_log.empty());
}

}  // namespace
