// Placeholder definitions until the file statements land.
#include "files/files.h"

namespace tv::files {
void close_all() {}
}  // namespace tv::files
