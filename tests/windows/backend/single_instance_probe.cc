// A second start on a profile, as the program makes it (WinBackend::Run):
// claims the instance named by its argument and exits 0 when another
// process holds it (after asking that one to come to the front), 1 when it
// was the first.
#include <string>

#include "shellkit/win/single_instance.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  auto instance = shellkit::win::SingleInstance::Claim(argv[1], [] {});
  return instance->is_first() ? 1 : 0;
}
