#pragma once
// A content folder in a temporary directory, a headless application and a cache over the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentProbe.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"

namespace sl {

class ContentFixture : public ::testing::Test {
 protected:
  ContentFixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "scopeline-content-XXXXXX").string();
    root_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    dir_ = root_ + "/content";
    std::filesystem::create_directories(dir_);
    RegisterContentProbeTypes();
    cache_ = std::make_unique<AssetCache>(dir_);
    ProbeAsset::created = 0;
    ProbeAsset::destroyed = 0;
  }
  ~ContentFixture() override {
    cache_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Write(const std::string& relative, const std::string& text) {
    auto path = std::filesystem::path(dir_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // An error as text, with the temporary folder shown as "content".
  std::string Shown(const ContentError& e) const {
    std::string s = e.ToString();
    for (auto at = s.find(dir_); at != std::string::npos; at = s.find(dir_)) s.replace(at, dir_.size(), "content");
    return s;
  }
  std::vector<std::string> Shown(const std::vector<ContentError>& errors) const {
    std::vector<std::string> out;
    for (auto& e : errors) out.push_back(Shown(e));
    return out;
  }

  // Loads scenes/T.json with that text; returns the errors.
  std::vector<std::string> LoadSceneText(const std::string& text) {
    Write("scenes/T.json", text);
    std::vector<ContentError> errors;
    ContentLoader loader(*cache_, errors);
    bool ok = loader.LoadScene("scenes/T.json");
    EXPECT_EQ(ok, errors.empty());
    return Shown(errors);
  }

  // The first component of type T on the loaded object of that name.
  template <class T>
  T* Find(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }

  Application app_;
  std::string root_;
  std::string dir_;
  std::unique_ptr<AssetCache> cache_;
};

}  // namespace sl
