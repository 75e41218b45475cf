// What every fuzz target uses to report a broken property: it aborts, so that
// libFuzzer saves the input and the run fails.
#ifndef TESTS_FUZZ_FUZZ_CHECKS_H_
#define TESTS_FUZZ_FUZZ_CHECKS_H_

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace shellkit::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "property broken: %s [%.*s]\n", what,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF).
inline bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  auto continuation = [&](std::size_t k) {
    return k < text.size() && (at(k) & 0xC0) == 0x80;
  };
  while (i < text.size()) {
    unsigned char lead = at(i);
    std::size_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = continuation(i + 1) ? 2 : 0;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      bool ok = continuation(i + 1) && continuation(i + 2) &&
                !(lead == 0xE0 && at(i + 1) < 0xA0) &&
                !(lead == 0xED && at(i + 1) >= 0xA0);
      length = ok ? 3 : 0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      bool ok = continuation(i + 1) && continuation(i + 2) &&
                continuation(i + 3) && !(lead == 0xF0 && at(i + 1) < 0x90) &&
                !(lead == 0xF4 && at(i + 1) >= 0x90);
      length = ok ? 4 : 0;
    }
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace shellkit::fuzz

#endif  // TESTS_FUZZ_FUZZ_CHECKS_H_
