#ifndef NATIVE_LOCAL_CONTENT_H_
#define NATIVE_LOCAL_CONTENT_H_

#include "shellkit/assets/assets.h"

namespace orvane {

// The local start page: the files of the top-level src/ folder, embedded at
// build time and served on the shell's local origin.
const shellkit::EmbeddedAssets& LocalContent();

}  // namespace orvane

#endif  // NATIVE_LOCAL_CONTENT_H_
