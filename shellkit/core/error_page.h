#ifndef SHELLKIT_CORE_ERROR_PAGE_H_
#define SHELLKIT_CORE_ERROR_PAGE_H_

#include <string>
#include <string_view>

namespace shellkit {

// The page a window shows instead of one it could not show: a heading, a
// line saying why, and a link that loads `address` again.
struct ErrorPage {
  std::string heading;
  std::string reason;
  std::string address;
};

// The neutral address an error page is shown at: it gets no rights of the
// page it stands for.
inline constexpr std::string_view kErrorPageAddress = "about:blank";

// A complete HTML document for `page`; every text is escaped.
std::string ErrorPageHtml(const ErrorPage& page);

// `text` with the characters that mean something in HTML markup (& < > " ')
// and the C0 control characters other than tab and line breaks written as
// references.
std::string EscapeMarkup(std::string_view text);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_ERROR_PAGE_H_
