#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quarzo {

class StoppableConnection {
  public:
    virtual ~StoppableConnection() = default;
    // Thread-safe: the connection finishes the request it is answering, then closes.
    virtual void requestStop() = 0;
};

// Who is connected: the total and per-address caps on open connections, and every open
// connection, so that a stop reaches them all. Safe from any thread.
class ConnectionRegistry {
  public:
    enum class Admission {
        Admitted,
        AddressFull,  // admitted only to be told so; not counted against its address
        ServerFull,   // no ticket: close the socket at once
    };

    // Holds one open connection's place until it is destroyed.
    class Ticket {
      public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept { *this = std::move(other); }
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket() { release(); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

      private:
        friend class ConnectionRegistry;
        void release();

        ConnectionRegistry* _registry = nullptr;
        std::string _address;
        std::uint64_t _id = 0;
        bool _countsForAddress = false;
    };

    // perAddress 0: no cap per address.
    ConnectionRegistry(std::size_t maxConnections, std::size_t perAddress)
        : _maxConnections(maxConnections), _perAddress(perAddress) {}

    Admission admit(const std::string& address, Ticket& ticket);
    // The connection holding `ticket` hears of stopAll() from now until the ticket goes.
    void track(const Ticket& ticket, std::weak_ptr<StoppableConnection> connection);
    void stopAll();

    std::size_t open() const;
    std::size_t maxConnections() const { return _maxConnections; }
    std::size_t perAddress() const { return _perAddress; }

  private:
    void release(const Ticket& ticket);

    const std::size_t _maxConnections;
    const std::size_t _perAddress;
    mutable std::mutex _mutex;
    std::size_t _open = 0;
    std::uint64_t _nextId = 1;
    std::unordered_map<std::string, std::size_t> _byAddress;
    std::unordered_map<std::uint64_t, std::weak_ptr<StoppableConnection>> _tracked;
};

}  // namespace quarzo
