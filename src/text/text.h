// Program text: the tokenizer and keyword tables, the program store with its
// line records and label table, and the undoing of execution rewrites.
// All positions are data-segment offsets.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv::text {

// ---------------------------------------------------------------------------
// Tokenizer.
struct Tokenized {
  bool numbered;         // the line began with a line number
  uint16_t line_number;  // when numbered
  uint16_t length;       // bytes from the start of the line token buffer through the carriage return
};
// Tokenizes the text in the input line buffer (ending in a carriage return)
// into the line token buffer: a zero word, then for a numbered line the line
// number and the indentation byte, then the tokens and a carriage return.
// Sets the direct-mode flag. Fails only with "使えない行番号です".
Tokenized tokenize();

// Given a token byte and the position after it, the position after the whole
// token. Raises the syntax error for 0xF3 and 0xF7 to 0xFF.
uint16_t skip_token(uint8_t tok, uint16_t after);

enum class Table : uint8_t { A, B, C, D };
// The first written form of a keyword code (what `list` shows), or nullptr.
const char* keyword_text(Table t, uint8_t code);

// ---------------------------------------------------------------------------
// Program store.
struct ProgramState {
  uint16_t start;            // where line searches begin (normally the program area)
  uint16_t end;              // one byte after the end marker's first byte
  bool refs_resolved;        // a line reference or label has been rewritten
  bool vars_bound;           // variable references hold table references
  bool caches_filled;        // some cache field holds a value
  bool labels_valid;         // the label table is valid
  uint16_t current_line;     // last line stored, edited, or named by an error or break
  uint16_t last_stored;      // last stored line number (for `auto`)
  uint16_t last_indent5;     // its indentation plus 5
};
extern ProgramState g_prog;

// Empty program: the end marker at the start of the program area, the label
// table invalid, every flag clear.
void new_program();

inline uint16_t free_text_bytes();

enum class Where : uint8_t { Found, Before, End };
struct LineFind {
  Where where;
  uint16_t rec;  // the record found, the next higher record, or the end marker
};
LineFind find_line(uint16_t number);

// Stores, replaces or deletes the tokenized numbered line that is in the
// line token buffer.
void store_line();

// The number of the line whose record contains position p.
uint16_t line_of_position(uint16_t p);

// Label table.
void build_label_table();       // makes the table valid (may fail)
void make_labels_valid();       // builds it when invalid
// The target of the label whose name is the n bytes at name (an offset in the
// data segment); "存在しない行番号(ラベル)を指定しました" when undefined.
uint16_t find_label(uint16_t name, uint8_t n);
// The number of the line that begins with the label definition.
uint16_t find_label_line(uint16_t name, uint8_t n);

// `auto`: offers the next automatic line in the line editor.
void offer_auto_line();

// Undoing execution rewrites.
void unresolve_references();  // 0xF4 -> 0xF1, 0xF6 -> 0xF5
void clear_caches();
void unresolve_text();        // unbind variables, unresolve references, clear caches

}  // namespace tv::text

#include "startup/machine.h"

namespace tv::text {
inline uint16_t free_text_bytes() { return uint16_t(kTextAreaEnd - g_prog.end); }
}  // namespace tv::text
