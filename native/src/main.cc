#include "native/src/lib/start.h"

// The command line is not read.
int main() { return orvane::Start(); }
