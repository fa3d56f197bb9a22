#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SqliteConnection.h"

namespace quarzo {

// Every write of the SQLite backend runs on one writer thread. Writes that arrive while a commit
// is syncing wait for the next one and share it (group commit): with a synced commit costing a
// disk flush, this is what lets many clients upload at once. Each write sits in a savepoint of
// its own, so one that fails is undone without touching its neighbours.
class SqliteWriteQueue {
  public:
    explicit SqliteWriteQueue(std::unique_ptr<SqliteConnection> connection);
    ~SqliteWriteQueue();
    SqliteWriteQueue(const SqliteWriteQueue&) = delete;
    SqliteWriteQueue& operator=(const SqliteWriteQueue&) = delete;

    // Runs `work` on the writer's connection and returns once its transaction is committed.
    // Rethrows what `work` threw, or the commit's failure.
    template <class Result>
    Result run(const std::function<Result(SqliteConnection&)>& work) {
        Result result{};
        submit([&](SqliteConnection& connection) { result = work(connection); });
        return result;
    }

  private:
    struct Job {
        std::function<void(SqliteConnection&)> work;
        std::exception_ptr error;
        bool done = false;
    };

    void submit(std::function<void(SqliteConnection&)> work);
    void loop();
    void commit(const std::vector<Job*>& batch);

    std::unique_ptr<SqliteConnection> _connection;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _finished;
    std::vector<Job*> _pending;
    bool _stopping = false;
    std::thread _writer;
};

}  // namespace quarzo
