#pragma once
// A headless Application over a fresh data folder with an empty saved store, per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/storage/PlayerPrefs.h"

namespace sl::test {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = (std::filesystem::temp_directory_path() /
           ("sl-game-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
              .string();
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir);
    app = std::make_unique<Application>();
    PlayerPrefs::DeleteAll();
  }
  ~GameFixture() override {
    app.reset();
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A new run over the same data folder (the store as saved) with fresh services.
  void Relaunch() {
    app.reset();
    PlayerPrefs::Close();
    app = std::make_unique<Application>();
  }

  // Writes a file into the data folder and returns its path.
  std::string WriteFile(const std::string& name, const std::string& text) const {
    std::string path = (std::filesystem::path(dir) / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string dir;
  std::unique_ptr<Application> app;
};

}  // namespace sl::test
