#ifndef TESTS_UNIT_FAKES_FAKE_PLATFORM_H_
#define TESTS_UNIT_FAKES_FAKE_PLATFORM_H_

#include <map>
#include <string>
#include <vector>

#include "shellkit/core/host.h"

namespace shellkit::testing {

// Records what would reach the system; answers from its public fields.
class FakePlatform final : public Platform {
 public:
  void OpenUri(const std::string& uri, Done done) override {
    opened.push_back(uri);
    if (open_failure.empty()) {
      done({});
    } else {
      done(std::unexpected(open_failure));
    }
  }
  void RevealItems(const std::vector<std::string>& items,
                   const std::string& folder, Done done) override {
    revealed.push_back(items);
    revealed_folders.push_back(folder);
    done({});
  }
  std::string UserDirectory(std::string_view name) const override {
    auto it = directories.find(name);
    return it == directories.end() ? std::string() : it->second;
  }
  std::vector<Monitor> Monitors() const override { return monitors; }

  // Non-empty: OpenUri reports this failure.
  std::string open_failure;
  std::map<std::string, std::string, std::less<>> directories;
  std::vector<Monitor> monitors;

  std::vector<std::string> opened;
  std::vector<std::vector<std::string>> revealed;
  std::vector<std::string> revealed_folders;
};

}  // namespace shellkit::testing

#endif  // TESTS_UNIT_FAKES_FAKE_PLATFORM_H_
