// Keys that act on the stored program shown on the screen (the roll keys)
// and the keyword help key. They need the program listing and the resident
// help hand-off; until those exist the keys do nothing, and a cancelled
// command line leaves the screen as it is.
#include "console/console.h"
#include "console/internal.h"

namespace tv::console {

void roll_page_back() {}
void roll_line_back() {}
void roll_line_forward() {}
void roll_page_forward() {}
void keyword_help() {}

}  // namespace tv::console
