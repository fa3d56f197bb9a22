#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quarzo {

// A fixed set of database connections shared by the server threads. A thread borrows one for a
// whole operation; a connection found broken is dropped and opened again on its next borrow.
template <class Connection>
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : _pool(&pool), _connection(std::move(connection)) {}
        Lease(Lease&& other) noexcept
            : _pool(other._pool), _connection(std::move(other._connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (_pool != nullptr) {
                _pool->giveBack(std::move(_connection));
            }
        }

        Connection& operator*() const { return *_connection; }
        Connection* operator->() const { return _connection.get(); }
        // Drops a connection that failed, so that the next borrower opens a fresh one.
        void discard() { _connection.reset(); }

      private:
        ConnectionPool* _pool;
        std::unique_ptr<Connection> _connection;
    };

    ConnectionPool(int size, Factory factory) : _factory(std::move(factory)) {
        // The first connection is opened at once so that a bad location fails at start-up.
        _idle.push_back(_factory());
        _unopened = size - 1;
    }

    Lease borrow() {
        std::unique_lock<std::mutex> lock(_mutex);
        _available.wait(lock, [this] { return !_idle.empty() || _unopened > 0; });
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
        --_unopened;
        lock.unlock();
        try {
            return Lease(*this, _factory());
        } catch (...) {
            giveBack(nullptr);
            throw;
        }
    }

  private:
    void giveBack(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (connection) {
                _idle.push_back(std::move(connection));
            } else {
                ++_unopened;
            }
        }
        _available.notify_one();
    }

    Factory _factory;
    std::mutex _mutex;
    std::condition_variable _available;
    std::vector<std::unique_ptr<Connection>> _idle;
    int _unopened = 0;
};

}  // namespace quarzo
