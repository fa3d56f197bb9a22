#include "engine/platform/HostBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

HostBridge& HostBridge::of(Engine& engine) {
    if (auto* bridge = engine.subsystem<HostBridge>())
        return *bridge;
    return engine.addSubsystem<HostBridge>();
}

bool HostBridge::hostAvailable() {
    return false;
}

void HostBridge::call(const std::string& activityClass, const std::string& method,
                      const std::vector<Argument>& args) {
    // No native host on this platform: without an attached one the call is dropped without a
    // trace, as on every platform that is not the phone build.
    if (host_) {
        Host host = host_;  // the host may detach itself
        host(activityClass, method, args);
    }
}

void HostBridge::setReceiver(const std::string& objectName, Receiver receiver) {
    receivers_[objectName] = std::move(receiver);
}

void HostBridge::removeReceiver(const std::string& objectName) {
    receivers_.erase(objectName);
}

void HostBridge::sendMessage(const std::string& objectName, const std::string& method,
                             const std::string& text) {
    inbox_.push_back({objectName, method, text});
}

void HostBridge::beginFrame() {
    std::deque<Message> due;
    due.swap(inbox_);
    for (const Message& m : due) {
        auto it = receivers_.find(m.objectName);
        if (it == receivers_.end()) {
            logf("HostBridge: no receiver \"{}\" for {}", m.objectName, m.method);
            continue;
        }
        // Copy: the receiver may replace itself.
        Receiver receiver = it->second;
        receiver(m.method, m.text);
    }
}

}  // namespace engine
