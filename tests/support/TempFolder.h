/*
 * Ties a scratch directory to an object's lifetime: the constructor creates it under the system's
 * temporary path and the destructor deletes it with its contents.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace glissade::testing {

// A fresh folder for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::random_device entropy;
        path_ =
            std::filesystem::temp_directory_path() / ("glissade-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, a failed removal is dropped instead of thrown out of the destructor,
        // which would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace glissade::testing
