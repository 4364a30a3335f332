// Placeholder definitions until the data files land.
#include "files/files.h"

namespace tv::files {
void close_all() { close_load_save_file(); }
}  // namespace tv::files
