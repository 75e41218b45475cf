// WebView2.h includes the Windows SDK's "EventToken.h"; mingw-w64 names the
// same header in lower case, which a case-sensitive file system does not
// find by the other name.
#include <eventtoken.h>
