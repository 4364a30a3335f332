// The command loop entry used by start-up.
#pragma once

namespace tv {

// Runs the outermost command loop; never returns. With first_line_ready the
// input line buffer already holds the first line (the command tail).
[[noreturn]] void run_command_loop(bool first_line_ready);

}  // namespace tv
