// Any text through the POSIX path operations: nothing crashes, and the
// answers keep their documented shape.
//
// Input: lines; the first is the path (the second, if any, the extension
// for Basename), and all lines are the parts for Join and Resolve. The same
// inputs go through Node's path.posix in tests/unit/posix_path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/posix_path.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace shellkit;
  using namespace shellkit::fuzz;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string& path = lines.front();
  const std::string ext = lines.size() > 1 ? lines[1] : "";

  // With an extension, path.posix's answers may keep slashes ("/" for
  // ("/", "3")); without one, never.
  posix_path::Basename(path, ext);
  std::string base = posix_path::Basename(path);
  Check(base.find('/') == std::string::npos, "a basename holds no slash", path);
  posix_path::Dirname(path);
  std::string extension = posix_path::Extname(path);
  Check(extension.empty() || extension.front() == '.',
        "an extension starts with a dot", path);
  std::string normal = posix_path::Normalize(path);
  Check(!normal.empty(), "a normal path is not empty", path);
  Check(posix_path::Normalize(normal) == normal, "normalising is idempotent",
        path);
  Check(posix_path::IsAbsolute(normal) == posix_path::IsAbsolute(path),
        "normalising keeps a path absolute or relative", path);
  posix_path::Join(lines);
  std::string resolved = posix_path::Resolve(lines, "/cwd");
  Check(posix_path::IsAbsolute(resolved), "a resolved path is absolute", path);
  return 0;
}
