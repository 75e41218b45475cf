// The basic URL parser: a state machine over the input, one byte at a time.
// Every delimiter it looks for is ASCII and every non-ASCII code point is
// percent-encoded byte by byte, so walking UTF-8 bytes gives the same result
// as walking code points.
#include <cstdint>
#include <string>
#include <string_view>

#include "shellkit/url/host.h"
#include "shellkit/url/percent_encoding.h"
#include "shellkit/url/url.h"

namespace shellkit {
namespace url_internal {
namespace {

constexpr int kEof = -1;

bool IsAsciiAlpha(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }
char ToLower(int c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

bool IsWindowsDriveLetter(std::string_view s) {
  return s.size() == 2 && IsAsciiAlpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
bool IsNormalizedWindowsDriveLetter(std::string_view s) {
  return IsWindowsDriveLetter(s) && s[1] == ':';
}
bool StartsWithWindowsDriveLetter(std::string_view s) {
  if (s.size() < 2 || !IsWindowsDriveLetter(s.substr(0, 2))) return false;
  return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' ||
         s[2] == '#';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLower(a[i]) != ToLower(b[i])) return false;
  }
  return true;
}
bool IsSingleDot(std::string_view s) {
  return s == "." || EqualsIgnoreCase(s, "%2e");
}
bool IsDoubleDot(std::string_view s) {
  return s == ".." || EqualsIgnoreCase(s, ".%2e") ||
         EqualsIgnoreCase(s, "%2e.") || EqualsIgnoreCase(s, "%2e%2e");
}

// Length of the well-formed UTF-8 sequence at `s[i]`, or 0 if ill-formed.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;  // No surrogates.
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// Replaces ill-formed UTF-8 by U+FFFD, trims leading and trailing C0 controls
// and spaces, and drops every tab and newline.
std::string Preprocess(std::string_view input) {
  size_t begin = 0;
  size_t end = input.size();
  while (begin < end && static_cast<unsigned char>(input[begin]) <= 0x20) {
    ++begin;
  }
  while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 0x20) {
    --end;
  }
  input = input.substr(begin, end - begin);
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    const char c = input[i];
    if (c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(input, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(input.substr(i, length));
      i += length;
    }
  }
  return out;
}

enum class State {
  kSchemeStart,
  kScheme,
  kNoScheme,
  kSpecialRelativeOrAuthority,
  kPathOrAuthority,
  kRelative,
  kRelativeSlash,
  kSpecialAuthoritySlashes,
  kSpecialAuthorityIgnoreSlashes,
  kAuthority,
  kHost,
  kPort,
  kFile,
  kFileSlash,
  kFileHost,
  kPathStart,
  kPath,
  kOpaquePath,
  kQuery,
  kFragment,
};

}  // namespace

class UrlParser {
 public:
  UrlParser(std::string_view input, const Url* base)
      : input_(Preprocess(input)), base_(base) {}

  std::optional<Url> Run(std::string* error);

 private:
  // Handles the byte at `pointer_`; returns false when parsing fails.
  bool Step(int c);

  int At(ptrdiff_t i) const {
    return i >= 0 && static_cast<size_t>(i) < input_.size()
               ? static_cast<unsigned char>(input_[i])
               : kEof;
  }
  std::string_view Remaining() const {
    const size_t next = static_cast<size_t>(pointer_ + 1);
    return next < input_.size() ? std::string_view(input_).substr(next)
                                : std::string_view();
  }
  std::string_view FromPointer() const {
    return static_cast<size_t>(pointer_) < input_.size()
               ? std::string_view(input_).substr(pointer_)
               : std::string_view();
  }
  bool Fail(const char* message) {
    error_ = message;
    return false;
  }
  bool IsSpecial() const { return IsSpecialScheme(url_.scheme_); }
  bool BaseHasOpaquePath() const { return base_ && base_->has_opaque_path_; }
  void ShortenPath();
  void CopyAuthorityFromBase();
  bool ParseHostBuffer(bool empty_allowed);

  std::string input_;
  const Url* base_;
  Url url_;
  State state_ = State::kSchemeStart;
  std::string buffer_;
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;
  ptrdiff_t pointer_ = 0;
  std::string error_;
};

void UrlParser::ShortenPath() {
  if (url_.scheme_ == "file" && url_.path_.size() == 1 &&
      IsNormalizedWindowsDriveLetter(url_.path_[0])) {
    return;
  }
  if (!url_.path_.empty()) url_.path_.pop_back();
}

void UrlParser::CopyAuthorityFromBase() {
  url_.username_ = base_->username_;
  url_.password_ = base_->password_;
  url_.host_ = base_->host_;
  url_.port_ = base_->port_;
}

bool UrlParser::ParseHostBuffer(bool empty_allowed) {
  if (buffer_.empty() && !empty_allowed) return Fail("missing host");
  std::string host_error;
  std::optional<std::string> host =
      ParseHost(buffer_, /*is_opaque=*/!IsSpecial(), host_error);
  if (!host) {
    error_ = host_error;
    return false;
  }
  url_.host_ = std::move(host);
  buffer_.clear();
  return true;
}

std::optional<Url> UrlParser::Run(std::string* error) {
  // A state may step back, so the loop ends only once a step leaves the
  // pointer on the end of the input.
  while (true) {
    if (!Step(At(pointer_))) {
      if (error) *error = error_;
      return std::nullopt;
    }
    if (pointer_ >= static_cast<ptrdiff_t>(input_.size())) break;
    ++pointer_;
  }
  return std::move(url_);
}

bool UrlParser::Step(int c) {
  switch (state_) {
    case State::kSchemeStart:
      if (IsAsciiAlpha(c)) {
        buffer_ += ToLower(c);
        state_ = State::kScheme;
      } else {
        state_ = State::kNoScheme;
        --pointer_;
      }
      return true;

    case State::kScheme:
      if (IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '+' || c == '-' ||
          c == '.') {
        buffer_ += ToLower(c);
      } else if (c == ':') {
        url_.scheme_ = std::move(buffer_);
        buffer_.clear();
        if (url_.scheme_ == "file") {
          state_ = State::kFile;
        } else if (IsSpecial() && base_ && base_->scheme_ == url_.scheme_) {
          state_ = State::kSpecialRelativeOrAuthority;
        } else if (IsSpecial()) {
          state_ = State::kSpecialAuthoritySlashes;
        } else if (Remaining().starts_with('/')) {
          state_ = State::kPathOrAuthority;
          ++pointer_;
        } else {
          url_.has_opaque_path_ = true;
          state_ = State::kOpaquePath;
        }
      } else {
        buffer_.clear();
        state_ = State::kNoScheme;
        pointer_ = -1;
      }
      return true;

    case State::kNoScheme:
      if (!base_ || (BaseHasOpaquePath() && c != '#')) {
        return Fail(base_ ? "relative URL against a base that cannot have one"
                          : "relative URL without a base");
      }
      if (BaseHasOpaquePath()) {
        url_.scheme_ = base_->scheme_;
        url_.has_opaque_path_ = true;
        url_.opaque_path_ = base_->opaque_path_;
        url_.query_ = base_->query_;
        url_.fragment_ = "";
        state_ = State::kFragment;
      } else {
        state_ = base_->scheme_ == "file" ? State::kFile : State::kRelative;
        --pointer_;
      }
      return true;

    case State::kSpecialRelativeOrAuthority:
      if (c == '/' && Remaining().starts_with('/')) {
        state_ = State::kSpecialAuthorityIgnoreSlashes;
        ++pointer_;
      } else {
        state_ = State::kRelative;
        --pointer_;
      }
      return true;

    case State::kPathOrAuthority:
      if (c == '/') {
        state_ = State::kAuthority;
      } else {
        state_ = State::kPath;
        --pointer_;
      }
      return true;

    case State::kRelative:
      url_.scheme_ = base_->scheme_;
      if (c == '/' || (IsSpecial() && c == '\\')) {
        state_ = State::kRelativeSlash;
      } else {
        CopyAuthorityFromBase();
        url_.path_ = base_->path_;
        url_.query_ = base_->query_;
        if (c == '?') {
          url_.query_ = "";
          state_ = State::kQuery;
        } else if (c == '#') {
          url_.fragment_ = "";
          state_ = State::kFragment;
        } else if (c != kEof) {
          url_.query_.reset();
          ShortenPath();
          state_ = State::kPath;
          --pointer_;
        }
      }
      return true;

    case State::kRelativeSlash:
      if (IsSpecial() && (c == '/' || c == '\\')) {
        state_ = State::kSpecialAuthorityIgnoreSlashes;
      } else if (c == '/') {
        state_ = State::kAuthority;
      } else {
        CopyAuthorityFromBase();
        state_ = State::kPath;
        --pointer_;
      }
      return true;

    case State::kSpecialAuthoritySlashes:
      state_ = State::kSpecialAuthorityIgnoreSlashes;
      if (c == '/' && Remaining().starts_with('/')) {
        ++pointer_;
      } else {
        --pointer_;
      }
      return true;

    case State::kSpecialAuthorityIgnoreSlashes:
      if (c != '/' && c != '\\') {
        state_ = State::kAuthority;
        --pointer_;
      }
      return true;

    case State::kAuthority:
      if (c == '@') {
        if (at_sign_seen_) buffer_.insert(0, "%40");
        at_sign_seen_ = true;
        for (const char ch : buffer_) {
          if (ch == ':' && !password_token_seen_) {
            password_token_seen_ = true;
            continue;
          }
          AppendPercentEncoded(
              std::string_view(&ch, 1), EncodeSet::kUserinfo,
              password_token_seen_ ? url_.password_ : url_.username_);
        }
        buffer_.clear();
      } else if (c == kEof || c == '/' || c == '?' || c == '#' ||
                 (IsSpecial() && c == '\\')) {
        if (at_sign_seen_ && buffer_.empty()) {
          return Fail("credentials without a host");
        }
        pointer_ -= static_cast<ptrdiff_t>(buffer_.size()) + 1;
        buffer_.clear();
        state_ = State::kHost;
      } else {
        buffer_ += static_cast<char>(c);
      }
      return true;

    case State::kHost:
      if (c == ':' && !inside_brackets_) {
        if (!ParseHostBuffer(/*empty_allowed=*/false)) return false;
        state_ = State::kPort;
      } else if (c == kEof || c == '/' || c == '?' || c == '#' ||
                 (IsSpecial() && c == '\\')) {
        --pointer_;
        if (!ParseHostBuffer(/*empty_allowed=*/!IsSpecial())) return false;
        state_ = State::kPathStart;
      } else {
        if (c == '[') inside_brackets_ = true;
        if (c == ']') inside_brackets_ = false;
        buffer_ += static_cast<char>(c);
      }
      return true;

    case State::kPort:
      if (IsAsciiDigit(c)) {
        buffer_ += static_cast<char>(c);
      } else if (c == kEof || c == '/' || c == '?' || c == '#' ||
                 (IsSpecial() && c == '\\')) {
        if (!buffer_.empty()) {
          uint32_t port = 0;
          for (const char digit : buffer_) {
            port = port * 10 + static_cast<uint32_t>(digit - '0');
            if (port > 65535) return Fail("port out of range");
          }
          if (DefaultPortForScheme(url_.scheme_) == port) {
            url_.port_.reset();
          } else {
            url_.port_ = static_cast<uint16_t>(port);
          }
          buffer_.clear();
        }
        state_ = State::kPathStart;
        --pointer_;
      } else {
        return Fail("invalid port");
      }
      return true;

    case State::kFile:
      url_.scheme_ = "file";
      url_.host_ = "";
      if (c == '/' || c == '\\') {
        state_ = State::kFileSlash;
      } else if (base_ && base_->scheme_ == "file") {
        url_.host_ = base_->host_;
        url_.path_ = base_->path_;
        url_.query_ = base_->query_;
        if (c == '?') {
          url_.query_ = "";
          state_ = State::kQuery;
        } else if (c == '#') {
          url_.fragment_ = "";
          state_ = State::kFragment;
        } else if (c != kEof) {
          url_.query_.reset();
          if (!StartsWithWindowsDriveLetter(FromPointer())) {
            ShortenPath();
          } else {
            url_.path_.clear();
          }
          state_ = State::kPath;
          --pointer_;
        }
      } else {
        state_ = State::kPath;
        --pointer_;
      }
      return true;

    case State::kFileSlash:
      if (c == '/' || c == '\\') {
        state_ = State::kFileHost;
      } else {
        if (base_ && base_->scheme_ == "file") {
          url_.host_ = base_->host_;
          if (!StartsWithWindowsDriveLetter(FromPointer()) &&
              !base_->path_.empty() &&
              IsNormalizedWindowsDriveLetter(base_->path_[0])) {
            url_.path_.push_back(base_->path_[0]);
          }
        }
        state_ = State::kPath;
        --pointer_;
      }
      return true;

    case State::kFileHost:
      if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
        --pointer_;
        if (IsWindowsDriveLetter(buffer_)) {
          // The buffer is kept: the path state reads it as the first segment.
          state_ = State::kPath;
        } else if (buffer_.empty()) {
          url_.host_ = "";
          state_ = State::kPathStart;
        } else {
          if (!ParseHostBuffer(/*empty_allowed=*/false)) return false;
          if (url_.host_ == "localhost") url_.host_ = "";
          state_ = State::kPathStart;
        }
      } else {
        buffer_ += static_cast<char>(c);
      }
      return true;

    case State::kPathStart:
      if (IsSpecial()) {
        state_ = State::kPath;
        if (c != '/' && c != '\\') --pointer_;
      } else if (c == '?') {
        url_.query_ = "";
        state_ = State::kQuery;
      } else if (c == '#') {
        url_.fragment_ = "";
        state_ = State::kFragment;
      } else if (c != kEof) {
        state_ = State::kPath;
        if (c != '/') --pointer_;
      }
      return true;

    case State::kPath: {
      const bool slash = c == '/' || (IsSpecial() && c == '\\');
      if (c == kEof || slash || c == '?' || c == '#') {
        if (IsDoubleDot(buffer_)) {
          ShortenPath();
          if (!slash) url_.path_.emplace_back();
        } else if (IsSingleDot(buffer_) && !slash) {
          url_.path_.emplace_back();
        } else if (!IsSingleDot(buffer_)) {
          if (url_.scheme_ == "file" && url_.path_.empty() &&
              IsWindowsDriveLetter(buffer_)) {
            buffer_[1] = ':';
          }
          url_.path_.push_back(std::move(buffer_));
        }
        buffer_.clear();
        if (c == '?') {
          url_.query_ = "";
          state_ = State::kQuery;
        } else if (c == '#') {
          url_.fragment_ = "";
          state_ = State::kFragment;
        }
      } else {
        const char ch = static_cast<char>(c);
        AppendPercentEncoded(std::string_view(&ch, 1), EncodeSet::kPath,
                             buffer_);
      }
      return true;
    }

    case State::kOpaquePath:
      if (c == '?') {
        url_.query_ = "";
        state_ = State::kQuery;
      } else if (c == '#') {
        url_.fragment_ = "";
        state_ = State::kFragment;
      } else if (c != kEof) {
        const char ch = static_cast<char>(c);
        AppendPercentEncoded(std::string_view(&ch, 1), EncodeSet::kC0Control,
                             url_.opaque_path_);
      }
      return true;

    case State::kQuery:
      if (c == '#' || c == kEof) {
        AppendPercentEncoded(
            buffer_, IsSpecial() ? EncodeSet::kSpecialQuery : EncodeSet::kQuery,
            *url_.query_);
        buffer_.clear();
        if (c == '#') {
          url_.fragment_ = "";
          state_ = State::kFragment;
        }
      } else {
        buffer_ += static_cast<char>(c);
      }
      return true;

    case State::kFragment:
      if (c != kEof) {
        const char ch = static_cast<char>(c);
        AppendPercentEncoded(std::string_view(&ch, 1), EncodeSet::kFragment,
                             *url_.fragment_);
      }
      return true;
  }
  return true;
}

}  // namespace url_internal

std::optional<Url> Url::Parse(std::string_view input, const Url* base,
                              std::string* error) {
  return url_internal::UrlParser(input, base).Run(error);
}

}  // namespace shellkit
