// freeze and melt: the memory image (being built on the interpreter state).
#include "files/files.h"

namespace tv::files {

namespace {
ImageHooks g_hooks;
}  // namespace

void set_image_hooks(const ImageHooks& h) { g_hooks = h; }

}  // namespace tv::files
