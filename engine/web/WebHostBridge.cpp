// engine::HostBridge for the page around the browser build (engine/platform/HostBridge.cpp is the
// platform without a host). The page serves what a browser can: the share calls go to the Web
// Share API. Where the browser has none there is no host at all, as on the desktop; any other
// call is dropped, as it is without a host.
#include <emscripten/emscripten.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"

namespace engine {

namespace {

// clang-format off
EM_JS(int, pageCanShare, (), {
    return (typeof navigator !== "undefined" && typeof navigator.share === "function") ? 1 : 0;
});

// The page's title and address; the share sheet may be dismissed, which is no error.
EM_JS(void, pageShare, (), {
    try {
        navigator.share({title: document.title, url: location.href}).catch(function() {});
    } catch (e) {
    }
});
// clang-format on

bool isShareCall(const std::string& method) {
    return method == "googleShare" || method == "facebookShare";
}

}  // namespace

HostBridge& HostBridge::of(Engine& engine) {
    if (auto* bridge = engine.subsystem<HostBridge>())
        return *bridge;
    return engine.addSubsystem<HostBridge>();
}

bool HostBridge::hostAvailable() {
    static const bool canShare = pageCanShare() != 0;
    return canShare;
}

void HostBridge::call(const std::string&, const std::string& method, const std::vector<Argument>&) {
    if (isShareCall(method) && hostAvailable()) {
        pageShare();
        return;
    }
    logf("HostBridge: the page does not serve \"{}\"", method);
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
        Receiver receiver = it->second;
        receiver(m.method, m.text);
    }
}

}  // namespace engine
