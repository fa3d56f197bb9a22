#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Engine;

// The app's native host part (the phone activity around the game). The game calls methods of
// the host's current activity by name, and the host sends text messages back to a named
// receiver. On this platform there is no native host: calls do nothing unless a host has been
// attached at run time (the browser page's script, a test's stand-in), and only messages that
// the platform itself (or a test) sends arrive. Messages are delivered from the engine's frame.
class HostBridge : public Subsystem {
  public:
    using Argument = std::variant<std::int32_t, std::string>;
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;
    // A host joined at run time: it receives every call; it answers through sendMessage.
    using Host = std::function<void(const std::string& activityClass, const std::string& method,
                                    const std::vector<Argument>& args)>;

    // The engine's bridge, installed on first use.
    static HostBridge& of(Engine& engine);

    // Whether a native host runs around the game (an Android activity); false here.
    static bool hostAvailable();

    // Whether calls reach a host: the platform's native one or one attached here.
    bool hasHost() const { return hostAvailable() || static_cast<bool>(host_); }
    void attachHost(Host host) { host_ = std::move(host); }
    void detachHost() { host_ = nullptr; }

    // Calls `method` on the current activity of `activityClass`. Does nothing without a host.
    void call(const std::string& activityClass, const std::string& method,
              const std::vector<Argument>& args = {});

    // The receiver of host messages addressed to `objectName`.
    void setReceiver(const std::string& objectName, Receiver receiver);
    void removeReceiver(const std::string& objectName);

    // The host side: queues a message for `objectName`; delivered at the next frame start.
    // A message for a name without a receiver is dropped with a log line.
    void sendMessage(const std::string& objectName, const std::string& method,
                     const std::string& text);

    void beginFrame() override;

  private:
    struct Message {
        std::string objectName, method, text;
    };
    Host host_;
    std::map<std::string, Receiver> receivers_;
    std::deque<Message> inbox_;
};

}  // namespace engine
