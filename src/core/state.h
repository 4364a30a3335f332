// The interpreter state: everything a memory image must hold that does not
// live in the simulated memory itself.
//
// A memory image is g_mem (the 1 MiB address space, where the program text,
// the variable table, the variables, the control stacks, the calculation
// stack and the screen copy sit at the places machine.h documents) plus this
// one plain struct, written and read back whole: it holds no host pointer,
// no handle of the host and nothing with a constructor of its own, so a byte
// copy of it is a complete copy. Every member is a number, a flag or a
// data-segment offset.
//
// Each subsystem keeps its old short names for its members as references
// into g_state (for example `exec::tp` is g_state.tp); they cost nothing, as
// the compiler folds them to the member's fixed address.
//
// Mutable data outside host/ that is deliberately NOT here, because an image
// does not need it:
//   - scratch buffers of single operations (kernel limbs, conversion and
//     rendering buffers, the load/save read buffer and handle, the listing's
//     column count, the line editor's unit list, the text-file destination
//     of one `print #`, the Print Screen key's copy-in-progress flag): dead
//     between statements;
//   - caches rebuilt on demand: the powers-of-ten table of the limb kernels,
//     the transcendental constant pools, the processor-feature flags, the
//     help text (files/help.cpp, read again when missing), the read-ahead
//     buffers of data files (emptied when a file is opened again, and so
//     after melt), the graphics register cache (a mirror of the adapter's
//     registers in host/, refilled from them when invalidated);
//   - hook tables installed at start-up (console output sinks, the console's
//     host calls and help key, the files and graphics hooks, the
//     dispatcher's entry table pointer that a break request switches) and
//     the run-mode switches of this process (front-end polling, the command
//     loop's nesting depth and reading flag, the step budget and the
//     machine-code instruction limit that the fuzzing driver sets), which
//     belong to the running process rather than to the program.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "core/machine.h"

namespace tv {

// ---------------------------------------------------------------------------
// Parts of the state, by owner.

// text/: the program store.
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

// arith/: precision settings and their derived values.
struct Settings {
  uint16_t point = 4;           // P: fraction words of every real
  uint16_t word = 540;          // W: capacity of long variables
  uint16_t word_plus1 = 541;    // words per long variable and long array element
  uint16_t long_units = 68;     // 16-byte units reserved per long variable
  uint16_t two_p = 8;
  uint16_t frac_digits = 19;    // D: decimal fraction digits shown for a real
  bool school = false;          // school mode: reals show school_digits digits
  uint16_t school_digits = 8;   // 2 P
};

// arith/: storage areas, in paragraphs: variables from kSegVars to var_end,
// arrays from array_start to array_end, everything below top (the screen
// copy).
inline constexpr uint16_t kStateArrayMinStart = 2048;
struct VarStore {
  uint16_t var_end = kSegVars;
  uint16_t array_start = kSegVars + kStateArrayMinStart;
  uint16_t array_end = kSegVars + kStateArrayMinStart;
  uint16_t top = kSegTopOfMemory;
};

// funcs/: output characters: the positive-sign character (written in the
// sign cell of a non-negative number; 0 leaves the cell empty), the number
// terminator (written after each number by the print form; 0 writes
// nothing) and the letter of the polynomial variable.
struct OutChars {
  uint8_t plus = ' ';
  uint8_t term = ' ';
  uint8_t letter = 'X';
};

// funcs/: the using clause of print: m (width of the integer part with the
// sign cell, absent when has_m is false) and n (fraction digits). While `on`
// the print form lays integers and reals out in the using form and writes no
// terminator.
struct Using {
  bool on = false;
  bool has_m = false;
  uint16_t m = 0;
  uint16_t n = 0;
};

// console/: the screen state (the cells themselves are the screen copy in
// the simulated memory).
struct Screen {
  bool ready = false;  // metrics taken and the copy cleared
  int cols = 80, rows = 25;
  uint32_t base = 0;   // linear address of the screen copy
  // Text window: rows win_top .. win_end - 1; byte offsets of its first cell
  // and just past its last cell in the copy, and its cell count.
  int win_top = 0, win_end = 24;
  uint16_t win_first = 0, win_past = 0, win_cells = 0;
  int col = 0, row = 0;      // cursor
  uint8_t lead = 0;          // pending lead byte of a double-byte character
  uint8_t attr = 7;          // current text attribute
  uint8_t scroll_attr = 7;   // attribute of rows blanked by display scrolling
  bool key_line = false;     // function-key line shown
  bool cursor_shown = false;
  uint8_t printer_col = 0;   // characters sent to the printer since its last carriage return
  bool printer_line = false; // a printer line is in progress
  bool hardcopy = false;     // a screen hardcopy is running (a second request is ignored)
};

// console/: a `print =` or `lprint =` file (handle: a DOS file handle of
// this process; an image read back in another process must close the file
// rather than trust the handle).
struct RedirectFile {
  bool open = false;
  uint16_t handle = 0;
  std::array<char, 32> name{};
};

// console/: one function key's text, NUL-padded.
using KeyEntry = uint8_t[16];

// exec/: depths of the for stack (30 frames of 12 bytes) and the control
// stack (50 frames of 14 bytes); the frames live in the tables segment.
struct ControlStacks {
  uint8_t for_depth = 0;
  uint8_t ctl_depth = 0;
};

// exec/: what a stop or break saves for `cont`.
struct StopSaved {
  uint16_t top = 0;  // calculation-stack top at the stop
  uint8_t out = 1, print = 1, lprint = 2;
};

inline constexpr int kStateCtlFrames = 50;

// files/: the numbered data files #1 to #10, the file arrays file1 to
// file3 and the `input =` file. Handles are DOS handles of this process: a
// restored image opens the files again by name.
inline constexpr uint16_t kStateNoValue = 0xFFFF;
struct DataSlot {
  uint16_t handle = 0;  // 0: free
  uint8_t mode = 0;     // 1 reading, 2 writing
  uint16_t point = 0;   // 0: a text file; else the point of the binary file's header
  uint16_t look = kStateNoValue;  // binary reading: header word of the next value
  uint32_t position = 0;          // bytes consumed by reading
  std::array<char, 32> name{};
};
struct ArrayRecord {
  uint16_t handle = 0;  // 0: closed
  uint32_t last = 0;    // slots minus 1
  uint16_t slot = 0;    // bytes per slot
  uint16_t point = 0;   // point at creation
  uint32_t second = 0;  // upper bound of the second index (0: one dimension)
  std::array<char, 32> name{};
};
struct InputRedirect {
  uint16_t handle = 0;  // 0: input from the keyboard
  uint32_t position = 0;
  std::array<char, 32> name{};
};
inline constexpr int kStateDataSlots = 10, kStateFileArrays = 3;
struct DataFileState {
  DataSlot slots[kStateDataSlots + 1];  // index 0 unused
  ArrayRecord arrays[kStateFileArrays];
  InputRedirect input;
};

// graphics/: the graphics screen (its pixels are the adapter's planes in
// host/). A window bound or scale factor is kept as a Number's header and
// its two most significant payload words (the lower words read back as
// zero).
struct GraphicsValue {
  uint16_t header = 0;
  uint16_t hi = 0, lo = 0;
};
struct GraphicsState {
  bool active = false;       // graphics mode is on
  int mode = 23;
  int bpr = 80;              // bytes per pixel row
  int xmax = 639, ymax = 479;
  int planes = 4;
  uint8_t plane_mask = 15;
  uint8_t write_planes = 15;
  int write_count = 4;
  uint8_t display_planes = 15;
  bool mono = false;         // every non-zero colour is drawn as 15
  uint8_t default_colour = 7;
  uint8_t colour = 7;
  uint8_t fill = 7, border = 7;
  bool tile_on = false;
  uint16_t tile_len = 0;
  uint8_t tile[1080] = {};
  int last_x = 0, last_y = 0;  // the last point referenced
  uint16_t style = 0xFFFF;   // line style
  int vx1 = 0, vy1 = 0, vx2 = 639, vy2 = 479;  // the view
  bool window = false;       // a window maps the view
  GraphicsValue wx1, wy1, wx2, wy2, sx, sy;
  // Graphics text: position in the view, colour, cell and pitch, the
  // raise of a superscript, the formula notation switch, and a pending
  // lead byte.
  int tx = 0, ty = 0;
  uint8_t tcolour = 7;
  int cw = 8, ch = 16, px = 8, py = 20, sup = 9;
  bool formula = true;
  uint8_t pending_lead = 0;
};
// graphics/: the formula notation of graphics text: marks waiting for their
// item, and items in braces (reset with the graphics state).
struct GraphicsScript {
  int kind;       // +1 raised, -1 lowered
  int mark_x;     // the position before the mark
  int saved_y;
  bool group;     // the item is a group in braces
  bool started;   // its first character has come
};
struct GraphicsFormula {
  bool escape = false;
  int depth = 0;
  GraphicsScript stack[16];
  // The item just finished: its kind and the position remembered before it.
  int last_kind = 0;
  int last_x = 0, last_y = 0;
};

// ---------------------------------------------------------------------------
struct State {
  // Values fixed at start-up from the display and the memory DOS gave.
  Layout layout;

  // text/
  ProgramState prog{};
  uint32_t stores = 0;       // lines stored so far (tells `auto` whether the user edited)
  uint32_t auto_stores = 0;  // store count when `auto` last offered a line

  // arith/
  Settings set;
  uint16_t top = kRemSlot;   // calculation-stack top (data-segment offset)
  uint16_t osp = 0;          // operator-stack depth of the evaluator
  VarStore vs;
  uint16_t modulus = 0;      // modulus of the polynomial arithmetic
  uint16_t data_ptr = 0;     // `read`: next data item (0: from the program start)
  bool in_data = false;      // `read`: data_ptr is inside a data statement
  uint8_t block_active = 0;  // an array block operation runs: 1 from a program line, 2 typed

  // funcs/
  OutChars out;
  Using using_clause;
  uint32_t rnd = 16807u * 0x1234u;  // random generator state

  // console/
  Screen scr;
  uint8_t out_mask = 1, print_mask = 1, lprint_mask = 2;  // output destinations
  bool insert_mode = false;
  KeyEntry keys[10] = {};
  int replay_key = -1;       // function key being replayed, or -1
  int replay_pos = 0;        // its next byte
  RedirectFile files[2];     // 0: print, 1: lprint

  // exec/
  uint16_t tp = kDirectText;  // text pointer: data-segment offset of the next token
  ControlStacks stacks;
  uint8_t break_enable = 1;
  uint16_t cont_point = 0;   // where `cont` goes on (0: nothing to continue)
  bool tracing = false;      // `tron`
  bool single_step = false;
  int trace_limit = -1;      // control-stack depth beyond which lines are not traced
  int fn_depth = 0;          // user functions being evaluated
  int fn_base = 0;           // of them, those suspended below the innermost command loop
  uint16_t fn_return = 0;
  uint16_t lss = 0;          // bytes in use on the local save stack
  bool frame_is_fn[kStateCtlFrames] = {};  // control frame made by `fn`
  StopSaved saved;

  // files/
  DataFileState data_files;

  // graphics/ (freeze and melt leave graphics mode first, so an image
  // holds it with `active` clear)
  GraphicsState gfx;
  GraphicsFormula gfx_formula;

  // startup/
  bool direct_mode = true;
  uint16_t error_trap = 0;   // line of the `on error goto` handler, 0 for none
  bool auto_mode = false;
  uint16_t auto_line = 0;
};

static_assert(std::is_trivially_copyable_v<State>, "a memory image copies the state as bytes");
static_assert(std::is_standard_layout_v<State>);
// The size is part of the memory-image format: a change here is a format
// change (and wants a new image version).
static_assert(sizeof(State) == 2648, "interpreter state layout changed");

extern State g_state;

// Text pointer: data-segment offset of the next token, in the direct-mode
// buffer or in the program area. Every layer that reads statement text moves
// it.
inline constexpr uint16_t& tp = g_state.tp;

// The start-up layout values (part of the state).
inline constexpr Layout& g_layout = g_state.layout;

// Direct-mode flag: set while a typed line executes, clear while a program
// started by `run` or `cont` executes.
inline constexpr bool& g_direct_mode = g_state.direct_mode;
// Error trap of `on error goto`: a text position, or 0 for none.
inline constexpr uint16_t& g_error_trap = g_state.error_trap;
// Auto-mode flag and the next automatic line number (owned by `auto`).
inline constexpr bool& g_auto_mode = g_state.auto_mode;
inline constexpr uint16_t& g_auto_line = g_state.auto_line;

}  // namespace tv
