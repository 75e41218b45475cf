// Prints, as one JSON array, our POSIX path answers for each file named on
// the command line, read as a fuzz input of fuzz_posix_path: lines, the
// first the path, the second (if any) the extension for basename, all of
// them the parts for join and resolve (from "/cwd").
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shellkit/core/posix_path.h"

int main(int argc, char** argv) {
  namespace posix_path = shellkit::posix_path;
  nlohmann::json answers = nlohmann::json::array();
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
      std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    const std::string& path = lines.front();
    const std::string ext = lines.size() > 1 ? lines[1] : "";
    answers.push_back({
        {"file", argv[i]},
        {"basename", posix_path::Basename(path)},
        {"basenameExt", posix_path::Basename(path, ext)},
        {"dirname", posix_path::Dirname(path)},
        {"extname", posix_path::Extname(path)},
        {"isAbsolute", posix_path::IsAbsolute(path)},
        {"normalize", posix_path::Normalize(path)},
        {"join", posix_path::Join(lines)},
        {"resolve", posix_path::Resolve(lines, "/cwd")},
    });
  }
  std::cout << answers.dump(-1, ' ', false,
                            nlohmann::json::error_handler_t::replace)
            << "\n";
  return 0;
}
