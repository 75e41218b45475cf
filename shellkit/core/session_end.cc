#include "shellkit/core/session_end.h"

namespace shellkit {

std::string SessionEndHoldReason(std::string_view product_name) {
  std::string name(product_name);
  return name + "：正在关闭窗口，页面上的更改可能尚未保存 / " + name +
         " is closing its window; changes on the page may not be saved yet";
}

}  // namespace shellkit
