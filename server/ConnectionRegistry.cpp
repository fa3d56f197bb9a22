/*
 * Counts open connections, in total and per address, and can ask the tracked ones to stop. admit()
 * takes a place and fills the caller's Ticket, track() files a weak reference under the ticket's
 * id, and releasing the ticket undoes both. One mutex guards the counts and maps.
 */
#include "ConnectionRegistry.h"

#include <utility>
#include <vector>

namespace quarzo {

ConnectionRegistry::Ticket& ConnectionRegistry::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        release();
        // Emptying the other ticket makes sure the place is given back only once.
        _registry = std::exchange(other._registry, nullptr);
        _address = std::move(other._address);
        _id = other._id;
        _countsForAddress = other._countsForAddress;
    }
    return *this;
}

void ConnectionRegistry::Ticket::release() {
    if (_registry != nullptr) {
        _registry->release(*this);
        _registry = nullptr;
    }
}

ConnectionRegistry::Admission ConnectionRegistry::admit(const std::string& address,
                                                        Ticket& ticket) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_open >= _maxConnections) {
        return Admission::ServerFull;
    }
    auto& count = _byAddress[address];
    // A connection over its address limit still takes a place in the total and a ticket; only the
    // address count leaves it out. With _perAddress at 2 and two open, the third gets AddressFull
    // while _open goes to 3.
    const bool addressFull = _perAddress > 0 && count >= _perAddress;
    if (!addressFull) {
        ++count;
    }
    ++_open;
    ticket.release();
    ticket._registry = this;
    ticket._address = address;
    ticket._id = _nextId++;
    ticket._countsForAddress = !addressFull;
    return addressFull ? Admission::AddressFull : Admission::Admitted;
}

void ConnectionRegistry::track(const Ticket& ticket,
                               std::weak_ptr<StoppableConnection> connection) {
    std::lock_guard<std::mutex> lock(_mutex);
    _tracked[ticket._id] = std::move(connection);
}

void ConnectionRegistry::release(const Ticket& ticket) {
    std::lock_guard<std::mutex> lock(_mutex);
    --_open;
    _tracked.erase(ticket._id);
    if (ticket._countsForAddress) {
        const auto it = _byAddress.find(ticket._address);
        // Dropping an address at zero keeps the map from growing with every address ever seen.
        if (it != _byAddress.end() && --it->second == 0) {
            _byAddress.erase(it);
        }
    }
}

void ConnectionRegistry::stopAll() {
    std::vector<std::shared_ptr<StoppableConnection>> connections;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        connections.reserve(_tracked.size());
        for (const auto& [id, weak] : _tracked) {
            // A connection that is already gone gives null and is skipped; the others are kept
            // alive until they have been told.
            if (auto connection = weak.lock()) {
                connections.push_back(std::move(connection));
            }
        }
    }
    // Outside the lock: a connection may release its ticket while it hears of the stop.
    for (const auto& connection : connections) {
        connection->requestStop();
    }
}

std::size_t ConnectionRegistry::open() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _open;
}

}  // namespace quarzo
