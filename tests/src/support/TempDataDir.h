/*
 * Points the engine's data directory at a randomly named temporary folder for as long as the
 * object lives, so create it before anything that loads or saves.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/DataDirectory.h"

namespace quarzo::test {

// A fresh data directory for one test, removed afterwards.
class TempDataDir {
  public:
    TempDataDir() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("quarzo-test-" + std::to_string(device()) + std::to_string(device()));
        engine::DataDirectory::set(path_.string());
    }
    ~TempDataDir() {
        // Taking the error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace quarzo::test
