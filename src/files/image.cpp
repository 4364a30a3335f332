// freeze and melt: the memory image (being built on the interpreter state).
#include "files/files.h"

namespace tv::files {

namespace {
FilesHooks g_hooks;
}  // namespace

void set_files_hooks(const FilesHooks& h) { g_hooks = h; }
const FilesHooks& files_hooks() { return g_hooks; }

}  // namespace tv::files
