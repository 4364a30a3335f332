// Files: program files, data files and file arrays, DOS services.
#pragma once

namespace tv::files {

// Closes every file opened by `open` and every file array.
void close_all();

}  // namespace tv::files
