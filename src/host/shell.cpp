// Running another program for doscmd.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/internal.h"

namespace tv::host {

// Forks a child in dir and waits for it, with the terminal handed over in between; a null command
// starts an interactive shell instead of sh -c.
void run_shell(const std::string& dir, const std::string* command) {
  if (g_in_process) return;  // a driver's input never reaches the host's programs
  // Earlier output has to leave the buffers first, or it would appear after the child's.
  transcript_flush();
  std::fflush(stdout);
  terminal_suspend();
  std::string cmd = command ? cp932_to_utf8(*command) : std::string();
  std::string shell = "/bin/sh";
  if (!command) {
    const char* s = std::getenv("COMSPEC");
    if (!s || !*s) s = std::getenv("SHELL");
    if (s && *s) shell = s;
  }
  const bool batch = options().batch;
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored signals stay ignored across exec, so the defaults are put back here.
    signal(SIGINT, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (batch) {
      // A batch child reads end of file at once, and its errors join standard output.
      int null = open("/dev/null", O_RDONLY);
      if (null >= 0) dup2(null, 0);
      dup2(1, 2);
    }
    if (command)
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    else
      execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    // _exit skips the atexit handlers, among them terminal_stop, which belong to the parent.
    _exit(127);
  }
  if (pid > 0) {
    // The break key belongs to the other program while it runs.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &old, nullptr);
  }
  // Also reached when fork fails, so the terminal always comes back.
  terminal_resume();
}

}  // namespace tv::host
