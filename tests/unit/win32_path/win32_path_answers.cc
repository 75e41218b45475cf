// Reads a JSON array of inputs from standard input, each an array of texts:
// the first the path, the second (if any) the extension for Basename, all of
// them the parts for Join and Resolve (from "C:\cwd"). Prints our Windows
// path answers for each as one JSON array.
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shellkit/core/win32_path.h"

int main() {
  namespace win32_path = shellkit::win32_path;
  const nlohmann::json inputs = nlohmann::json::parse(std::cin);
  nlohmann::json answers = nlohmann::json::array();
  for (const nlohmann::json& input : inputs) {
    const auto lines = input.get<std::vector<std::string>>();
    const std::string& path = lines.front();
    const std::string ext = lines.size() > 1 ? lines[1] : "";
    answers.push_back({
        {"basename", win32_path::Basename(path)},
        {"basenameExt", win32_path::Basename(path, ext)},
        {"dirname", win32_path::Dirname(path)},
        {"extname", win32_path::Extname(path)},
        {"isAbsolute", win32_path::IsAbsolute(path)},
        {"normalize", win32_path::Normalize(path)},
        {"join", win32_path::Join(lines)},
        {"resolve", win32_path::Resolve(lines, "C:\\cwd")},
    });
  }
  std::cout << answers.dump() << "\n";
  return 0;
}
