// Placeholder definitions until the tokenizer and program store land.
#include "startup/error.h"
#include "text/text.h"

namespace tv::text {
ProgramState g_prog{};
// Fails on every line before the direct-mode flag or the token buffer is touched.
Tokenized tokenize() { raise(Err::Syntax); }
uint16_t skip_token(uint8_t, uint16_t after) { return after; }
const char* keyword_text(Table, uint8_t) { return nullptr; }
void new_program() {
  // Clears all flags and line numbers, so start and end must be set after it.
  g_prog = ProgramState{};
  g_prog.start = kProgArea;
  // A zero link word marks the end, so a record walk stops at once.
  ds16(kProgArea, 0);
  // This is the marker's second byte, not the byte after the word.
  g_prog.end = kProgArea + 1;
}
LineFind find_line(uint16_t) { return {Where::End, g_prog.end}; }
void store_line() { raise(Err::Syntax); }
uint16_t line_of_position(uint16_t) { return 0; }
void build_label_table() {}
void make_labels_valid() {}
// Every name counts as undefined, without consulting the label table.
uint16_t find_label(uint16_t, uint8_t) { raise(Err::NoSuchLine); }
uint16_t find_label_line(uint16_t, uint8_t) { raise(Err::NoSuchLine); }
void unresolve_references() {}
void clear_caches() {}
void unresolve_text() {}
void offer_auto_line() {}
}  // namespace tv::text
