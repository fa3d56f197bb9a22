/*
 * Keeps one list of observers per event name in a single process-wide instance. Register and
 * UnRegister edit the live lists, while Notify walks a copy and checks each entry against the live
 * list just before calling it.
 */
#include "common/NotificationCenter.h"

#include <algorithm>

namespace quarzo {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::Register(const std::string& eventName, const DelegateNoti& dele) {
    auto& list = observers[eventName];
    if (std::find(list.begin(), list.end(), dele) == list.end())
        list.push_back(dele);
}

void NotificationCenter::UnRegister(const std::string& eventName, const DelegateNoti& dele) {
    auto it = observers.find(eventName);
    if (it == observers.end())
        return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), dele);
    // An emptied list stays in the map, so HasList still answers true after the last observer has
    // gone.
    if (found != list.end())
        list.erase(found);
}

void NotificationCenter::Notify(const std::string& eventName, GenericDictionary* param) {
    auto it = observers.find(eventName);
    if (it == observers.end())
        return;
    // Dispatch over a snapshot, so registrations made by an observer wait for the next
    // notification; an observer removed meanwhile (its object went away) is skipped.
    const std::vector<DelegateNoti> snapshot = it->second;
    for (const DelegateNoti& dele : snapshot) {
        // Looked up again on each pass because the previous observer may have changed the list. If
        // A unregisters B during its call, B is still in the snapshot but no longer here.
        const auto& current = observers[eventName];
        if (std::find(current.begin(), current.end(), dele) == current.end())
            continue;
        dele(param);
    }
}

size_t NotificationCenter::ObserverCount(const std::string& eventName) const {
    auto it = observers.find(eventName);
    return it == observers.end() ? 0 : it->second.size();
}

}  // namespace quarzo
