/*
 * Converts IPv4 and IPv6 addresses between text and numbers. For IPv4, EndsInNumber decides
 * whether a domain must be read as an address, and ParseIpv4 then combines its dotted parts into
 * 32 bits. ParseIpv6 fills eight 16-bit pieces in one pass and afterwards spreads them around a
 * "::". The serialisers write one fixed spelling, so different inputs for the same address give
 * equal text.
 */
#include "shellkit/url/ip_address.h"

#include <string>
#include <utility>
#include <vector>

namespace shellkit::url_internal {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns at least one part, so callers may use back() freely: "" gives one empty part and "1.2."
// gives "1", "2" and "". The parts are views into the text and must not outlive it.
std::vector<std::string_view> SplitOnDots(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// Parses one IPv4 part: decimal, "0x" hexadecimal or "0"-prefixed octal.
// Values beyond 2^32 saturate, which callers reject as out of range.
std::optional<uint64_t> ParseIpv4Number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' &&
      (input[1] == 'x' || input[1] == 'X')) {
    // A bare "0x" leaves no digits and so counts as 0.
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  uint64_t value = 0;
  // The cap lies above 2^32, the largest limit in ParseIpv4, so a capped value is still rejected.
  // It is also low enough that value * 16 + 15 cannot overflow 64 bits, however long the input.
  constexpr uint64_t kCap = uint64_t{1} << 40;
  for (char c : input) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= radix) return std::nullopt;
    value = value * radix + digit;
    if (value > kCap) value = kCap;
  }
  return value;
}

}  // namespace

bool EndsInNumber(std::string_view input) {
  std::vector<std::string_view> parts = SplitOnDots(input);
  // One trailing dot is ignored, so "1.2.3.4." still ends in a number.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty()) {
    // "09" is not valid octal, yet it counts as a number here, so ParseIpv4 rejects it and it
    // never passes as a domain name.
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && IsDigit(c);
    if (all_digits) return true;
  }
  return ParseIpv4Number(last).has_value();
}

std::optional<uint32_t> ParseIpv4(std::string_view input, std::string& error) {
  std::vector<std::string_view> parts = SplitOnDots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) {
    error = "IPv4 address with too many parts";
    return std::nullopt;
  }
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    const std::optional<uint64_t> number = ParseIpv4Number(part);
    if (!number) {
      error = "invalid IPv4 address part";
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) {
      error = "IPv4 address part out of range";
      return std::nullopt;
    }
  }
  // The last part fills all bytes the earlier ones leave. With four parts the limit is 2^8; with
  // two, as in "127.1", it is 2^24.
  const uint64_t limit = uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) {
    error = "IPv4 address out of range";
    return std::nullopt;
  }
  uint64_t ipv4 = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    // For "127.1" this adds 127 << 24 to 1, giving 0x7F000001, or 127.0.0.1.
    ipv4 += numbers[i] << (8 * (3 - i));
  }
  return static_cast<uint32_t>(ipv4);
}

std::string SerializeIpv4(uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) out += '.';
  }
  return out;
}

// piece_index is the next piece to write; compress is the index just after a "::", or -1 without
// one. Pieces start at zero, so skipped ones need no writing.
std::optional<Ipv6Address> ParseIpv6(std::string_view input,
                                     std::string& error) {
  Ipv6Address address{};
  int piece_index = 0;
  int compress = -1;
  size_t pointer = 0;
  // Reads past the end give NUL, which lets the code look ahead freely. The separate pointer
  // checks tell the end from a real NUL in the input.
  const auto at = [&](size_t i) -> char {
    return i < input.size() ? input[i] : '\0';
  };
  const auto fail = [&](const char* message) {
    error = message;
    return std::nullopt;
  };
  if (at(pointer) == ':') {
    if (at(pointer + 1) != ':') return fail("invalid IPv6 address");
    pointer += 2;
    // The "::" itself takes up one piece, here and in the loop below.
    ++piece_index;
    compress = piece_index;
  }
  while (pointer < input.size()) {
    if (piece_index == 8) return fail("IPv6 address with too many pieces");
    if (at(pointer) == ':') {
      if (compress != -1) return fail("IPv6 address with multiple '::'");
      ++pointer;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    int value = 0;
    int length = 0;
    // Takes four hex digits at most; a fifth is neither ':' nor '.', so it fails below.
    while (length < 4 && pointer < input.size() &&
           HexDigitValue(at(pointer)) >= 0) {
      value = value * 16 + HexDigitValue(at(pointer));
      ++pointer;
      ++length;
    }
    if (at(pointer) == '.' && pointer < input.size()) {
      if (length == 0) return fail("invalid IPv4 part in IPv6 address");
      // The digits before the dot were read as hex, so go back and read them again as decimal.
      pointer -= length;
      // The IPv4 tail fills two pieces, so it can start at piece 6 at the latest.
      if (piece_index > 6) return fail("invalid IPv4 part in IPv6 address");
      int numbers_seen = 0;
      while (pointer < input.size()) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(pointer) == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return fail("invalid IPv4 part in IPv6 address");
          }
        }
        if (!IsDigit(at(pointer)) || pointer >= input.size()) {
          return fail("invalid IPv4 part in IPv6 address");
        }
        while (pointer < input.size() && IsDigit(at(pointer))) {
          const int number = at(pointer) - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            // A leading zero, as in "01", is refused, so octal forms are not accepted here.
            return fail("invalid IPv4 part in IPv6 address");
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) {
            return fail("invalid IPv4 part in IPv6 address");
          }
          ++pointer;
        }
        // Two decimal numbers share one piece: 192.168 gives 192 * 256 + 168 = 0xC0A8.
        address[piece_index] =
            static_cast<uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) {
        return fail("invalid IPv4 part in IPv6 address");
      }
      break;
    }
    if (pointer < input.size() && at(pointer) == ':') {
      ++pointer;
      // A single colon may not end the address: "1:" fails, while "1::" goes on to the "::"
      // branch.
      if (pointer >= input.size()) return fail("invalid IPv6 address");
    } else if (pointer < input.size()) {
      return fail("invalid IPv6 address");
    }
    address[piece_index] = static_cast<uint16_t>(value);
    ++piece_index;
  }
  if (compress != -1) {
    // Moves the pieces after "::" to the end, last one first. "1::2" leaves 2 at index 2 with
    // compress 2 and piece_index 3, so one swap puts it at index 7 and zeros fill the gap.
    int swaps = piece_index - compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return fail("IPv6 address with too few pieces");
  }
  return address;
}

std::string SerializeIpv6(const Ipv6Address& address) {
  // The longest run (two or more) of zero pieces is shortened to "::".
  int compress = -1;
  // Starting at 1 keeps a lone zero piece from being shortened, and the strict comparison below
  // lets the first of two equal runs win.
  int best_length = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_length = j - i;
      compress = i;
    }
    i = j == i ? i + 1 : j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  bool ignore0 = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      // After an earlier piece one colon is already written, so one more completes the "::".
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (address[i] >> shift) & 0xF;
      // Drops leading zeros, so 0x0db8 prints as "db8"; the last digit is kept so that a zero
      // piece prints "0".
      if (leading && digit == 0 && shift > 0) continue;
      leading = false;
      out += kHex[digit];
    }
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}
}  // namespace shellkit::url_internal
