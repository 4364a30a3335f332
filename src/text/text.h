// Program text: the tokenizer and keyword tables, the program store with its
// line records and label table, and the undoing of execution rewrites.
// All positions are data-segment offsets.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "core/state.h"
#include "core/token_kinds.h"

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
// Sets the direct-mode flag (only when it succeeds). Fails with
// "使えない行番号です", or with "一行の長さが制限を超えました" when the tokens
// would run past the two work areas that follow the line token buffer
// (kMachineStack), which only a line of pathological punctuation reaches.
Tokenized tokenize();

// Tokenizes n bytes of text at the linear address src as the body of a typed
// direct line (no line number, no label definition) into the data-segment
// area dst of room bytes. Returns the number of token bytes written, the
// carriage return included. too_long is raised when the tokens do not fit.
// The input line buffer and the line token buffer are used as work space.
uint16_t tokenize_text(uint32_t src, uint32_t n, uint16_t dst, uint32_t room, Err too_long);

// Stepping over a token (core/token_kinds.h).
using tv::skip_token;

enum class Table : uint8_t { A, B, C, D };
// The first written form of a keyword code (what `list` shows), or nullptr.
const char* keyword_text(Table t, uint8_t code);

// ---------------------------------------------------------------------------
// Program store.
// The program store's bookkeeping (ProgramState, in core/state.h).
using tv::ProgramState;
inline constexpr ProgramState& g_prog = g_state.prog;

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
// line token buffer, after undoing the execution rewrites; marks the label
// table invalid. "テキスト領域に余裕がありません" (nothing changed) when the
// program end would pass the text area end.
void store_line();

// The number of the line whose record contains position p.
uint16_t line_of_position(uint16_t p);

// Label table, in the tables segment at kLabelTable: entries of a name
// length byte (1 to 23; 0xFF ends the table), 23 name bytes and the target
// word (the text position right after the label token).
inline constexpr int kMaxLabels = 100;
inline constexpr int kLabelEntryBytes = 26;
inline constexpr int kLabelNameMax = 23;
inline constexpr int kLabelTargetOffset = 24;
void build_label_table();       // makes the table valid (may fail)
void make_labels_valid();       // builds it when invalid
// The linear address of the entry for the n-byte name at name (a
// data-segment offset), or 0; names compare without regard to ASCII case.
// Makes the table valid first.
uint32_t find_label_entry(uint16_t name, uint8_t n);
// Appends an entry (for a label parameter bound during a call); its address.
// "ラベルが多すぎます(100個まで)" when the table is full.
uint32_t append_label_entry(uint16_t name, uint8_t n, uint16_t target);
// The target of the label whose name is the n bytes at name (an offset in the
// data segment); "存在しない行番号(ラベル)を指定しました" when undefined.
// Makes the table valid first.
uint16_t find_label(uint16_t name, uint8_t n);
// The number of the first line that begins with the label's definition
// (directly or after `fn`); "存在しない行番号(ラベル)を指定しました" when none.
uint16_t find_label_line(uint16_t name, uint8_t n);

// ---------------------------------------------------------------------------
// Listing.

// Where listing text goes, one code page 932 byte at a time.
using ListSink = void (*)(uint8_t c);
// Writes the listing text of the line record at rec (line number in five
// columns, indentation, tokens; no line end) through sink. No byte at or
// past limit is read: the record's link for a stored line, the end of the
// bytes read for a record taken from a file. Variable tokens are listed by
// the names they hold.
void detokenize(uint16_t rec, uint16_t limit, ListSink sink);
// The listing text of a stored line to the console destinations (put_char),
// without a line end (what `list` writes for each line, and the trace step).
void list_line(uint16_t rec);
// Columns the listing text of a stored line takes on the screen from column
// 0 of a row, double-byte characters moved whole to the next row.
uint32_t listing_columns(uint16_t rec);

// The line range of `list` at the text pointer (nothing, n, n-, -m or n-m,
// a label for a line), up to the end of the statement: the first and last
// line numbers it covers.
struct LineRange {
  uint16_t from, to;
};
LineRange read_line_range();
// The listing pause and break check of `list`, run before each listed item:
// Ctrl-S holds the output until a key, Ctrl-C ends the command at the
// prompt. False when a break request is pending (the listing stops).
bool listing_step();

// `auto`: called by the command loop before it reads a line while auto mode
// is on; offers the next automatic line in the line editor.
void offer_auto_line();

// Undoing execution rewrites. The first two walk the whole program whatever
// the flags say and clear their flag; unresolve_text does each of the three
// steps only when its flag is set.
void unresolve_references();  // 0xF4 -> 0xF1 with the line number, 0xF6 -> 0xF5
void clear_caches();          // every cache field back to 0
void unresolve_text();        // unbind variables, unresolve references, clear caches

}  // namespace tv::text

#include "core/machine.h"

namespace tv::text {
inline uint16_t free_text_bytes() { return uint16_t(kTextAreaEnd - g_prog.end); }
// ---------------------------------------------------------------------------
// Calls of this layer (and of files/) into higher ones, installed at
// start-up (see install_hooks in startup.h) and called without a null check.
struct Hooks {
  // The run-state reset of the run control (exec/): empty stacks, no
  // continuation point.
  void (*run_state_reset)() = nullptr;
  // Tracing off (`tron` ends: storing a line, `load`, `new`, `auto`).
  void (*tracing_off)() = nullptr;
  // Closes every data file (files/).
  void (*close_files)() = nullptr;
  // Closes the redirection files (`print =`, `lprint =`, `input =`) and
  // sends output to the screen again (console/ and files/).
  void (*close_redirections)() = nullptr;
};
inline Hooks g_hooks;

// Writes the free text bytes report ("未使用テキスト領域 ＝ n バイト").
void write_free_text_report();

// ---------------------------------------------------------------------------
// Statements of this folder (entered with the text pointer after their
// first token; routed by exec/dispatch.cpp).
void stmt_list();
void stmt_llist();
void stmt_edit();
void stmt_delete();
void stmt_renum();
void stmt_new();
void stmt_vchg();
void stmt_auto();

}  // namespace tv::text
