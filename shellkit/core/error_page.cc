#include "shellkit/core/error_page.h"

#include <cstdio>

namespace shellkit {
namespace {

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

std::string EscapeMarkup(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default:
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f) {
          char reference[8];
          std::snprintf(reference, sizeof reference, "&#x%x;", byte);
          escaped += reference;
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

std::string ErrorPageHtml(const ErrorPage& page) {
  const std::string heading = EscapeMarkup(page.heading);
  return "<!doctype html><html lang=\"zh-CN\"><head><meta "
         "charset=\"utf-8\"><title>" +
         heading + "</title><style>" + kStyle +
         "</style></head><body><main><h1>" + heading + "</h1><p>" +
         EscapeMarkup(page.reason) + "</p><a id=\"reload\" href=\"" +
         EscapeMarkup(page.address) + "\">重新加载 / Reload</a></main></body></html>";
}

}  // namespace shellkit
