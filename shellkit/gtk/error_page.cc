/*
 * Joins fixed markup, an inline style and the caller's escaped texts into one page that loads no
 * other resource.
 */
#include "shellkit/gtk/error_page.h"

#include <glib.h>

namespace shellkit::gtk {
namespace {

std::string Escape(const std::string& text) {
  // GLib allocates the escaped text, so it is copied and then freed. Quotes are escaped along with
  // angle brackets and ampersands, which keeps an address from ending the double-quoted href
  // early.
  char* escaped =
      g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(escaped);
  g_free(escaped);
  return result;
}

constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:0;display:flex;height:100vh;align-"
    "items:center;"
    "justify-content:center;text-align:center;color:#0f0f0f;background:#f6f6f6}"
    "main{max-width:80%}p{overflow-wrap:anywhere}"
    "a{display:inline-block;margin-top:16px;padding:8px 20px;border-radius:8px;"
    "background:#396cd8;color:#fff;text-decoration:none}"
    "@media "
    "(prefers-color-scheme:dark){body{color:#f6f6f6;background:#2f2f2f}}";

}  // namespace

std::string ErrorPageHtml(const ErrorPage& page) {
  // Escaped once and used twice, as the title and as the visible heading.
  const std::string heading = Escape(page.heading);
  return "<!doctype html><html lang=\"zh-CN\"><head><meta "
         "charset=\"utf-8\"><title>" +
         heading + "</title><style>" + kStyle +
         "</style></head><body><main><h1>" + heading + "</h1><p>" +
         Escape(page.reason) + "</p><a id=\"reload\" href=\"" +
         Escape(page.address) + "\">重新加载 / Reload</a></main></body></html>";
}

}  // namespace shellkit::gtk
