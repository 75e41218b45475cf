#ifndef SHELLKIT_GTK_ERROR_PAGE_H_
#define SHELLKIT_GTK_ERROR_PAGE_H_

#include <string>

namespace shellkit::gtk {

// The page a window shows instead of one it could not show: a heading, a
// line saying why, and a link that loads `address` again.
struct ErrorPage {
  std::string heading;
  std::string reason;
  std::string address;
};

// A complete HTML document for `page`; every text is escaped.
std::string ErrorPageHtml(const ErrorPage& page);

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_ERROR_PAGE_H_
