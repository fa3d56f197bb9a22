// A failing write is undone alone: the writes committed in the same group keep their rows.
#include <filesystem>
#include <future>

#include <gtest/gtest.h>

#include "SqliteWriteQueue.h"

namespace quarzo {
namespace {

class WriteQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("quarzo-queue-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(path);
        auto connection = std::make_unique<SqliteConnection>(path.string(), false);
        connection->exec("CREATE TABLE t (v INTEGER UNIQUE)");
        queue = std::make_unique<SqliteWriteQueue>(std::move(connection));
    }
    void TearDown() override {
        queue.reset();
        std::filesystem::remove(path);
        std::filesystem::remove(path.string() + "-wal");
        std::filesystem::remove(path.string() + "-shm");
    }

    bool insert(std::int64_t value, bool failAfterwards = false) {
        return queue->run<bool>([&](SqliteConnection& connection) {
            Use use(connection.statement("INSERT INTO t (v) VALUES (?)"));
            use.bind(value).step();
            if (failAfterwards) {
                throw StorageError("refused after the insert");
            }
            return true;
        });
    }

    std::int64_t count() {
        return queue->run<std::int64_t>([](SqliteConnection& connection) {
            Use use(connection.statement("SELECT count(*) FROM t"));
            use.step();
            return use.integer(0);
        });
    }

    std::filesystem::path path;
    std::unique_ptr<SqliteWriteQueue> queue;
};

TEST_F(WriteQueue, FailedWriteIsUndoneAndReported) {
    EXPECT_TRUE(insert(1));
    EXPECT_THROW(insert(2, true), StorageError);
    EXPECT_THROW(insert(1), StorageError);  // UNIQUE violation
    EXPECT_TRUE(insert(3));
    EXPECT_EQ(count(), 2);
}

TEST_F(WriteQueue, ManyWritersEachGetTheirOwnOutcome) {
    std::vector<std::future<bool>> writers;
    for (int i = 0; i < 64; ++i) {
        writers.push_back(std::async(std::launch::async, [this, i] {
            try {
                return insert(i % 32, i % 5 == 0);
            } catch (const StorageError&) {
                return false;
            }
        }));
    }
    int succeeded = 0;
    for (auto& writer : writers) {
        succeeded += writer.get() ? 1 : 0;
    }
    // Each value 0..31 is offered twice and at least one of its two offers does not fail (no i
    // and i + 32 are both multiples of 5): each is stored once, by exactly one writer.
    EXPECT_EQ(count(), 32);
    EXPECT_EQ(succeeded, 32);
}

}  // namespace
}  // namespace quarzo
