#include "SqliteWriteQueue.h"

#include <utility>

namespace quarzo {

SqliteWriteQueue::SqliteWriteQueue(std::unique_ptr<SqliteConnection> connection)
    : _connection(std::move(connection)), _writer([this] { loop(); }) {}

SqliteWriteQueue::~SqliteWriteQueue() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
}

void SqliteWriteQueue::submit(std::function<void(SqliteConnection&)> work) {
    Job job{std::move(work), nullptr, false};
    std::unique_lock<std::mutex> lock(_mutex);
    _pending.push_back(&job);
    _wake.notify_one();
    _finished.wait(lock, [&job] { return job.done; });
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

void SqliteWriteQueue::loop() {
    // One buffer for the writer's life, swapped with the queue's: once its callers are released
    // the writer frees nothing, so all a write allocates and frees happens before its caller
    // returns (libFuzzer's per-input leak check counts exactly that).
    std::vector<Job*> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
            if (_pending.empty()) {
                return;
            }
            batch.swap(_pending);
        }
        commit(batch);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            for (Job* job : batch) {
                job->done = true;
            }
            batch.clear();
        }
        _finished.notify_all();
    }
}

void SqliteWriteQueue::commit(const std::vector<Job*>& batch) {
    try {
        _connection->exec("BEGIN IMMEDIATE");
        for (Job* job : batch) {
            _connection->exec("SAVEPOINT job");
            try {
                job->work(*_connection);
                _connection->exec("RELEASE job");
            } catch (...) {
                job->error = std::current_exception();
                _connection->exec("ROLLBACK TO job");
                _connection->exec("RELEASE job");
            }
        }
        _connection->exec("COMMIT");
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        try {
            _connection->exec("ROLLBACK");
        } catch (...) {
            // Nothing was open to roll back.
        }
        for (Job* job : batch) {
            if (!job->error) {
                job->error = failure;
            }
        }
    }
}

}  // namespace quarzo
