// Clock, environment and memory access; machine-code routines.
//
// Functions: date$, time$, time1000, dir/files as values, version, getenv(,
// #sys(, peek(, peekw(, peeks(, inp(, varptr(. Statements: defseg, poke,
// pokew, pokes, out, bload, call; `clr time` (clr_time).
//
// State in the data segment (see core/machine.h): the peek segment, the
// time reference (tick count, time of day, day of the week), the system
// word, and the calculation-stack top word that `call` hands to routines.
#pragma once

#include <cstdint>
#include <string>

namespace tv::funcs {

// Start-up: ROM contents, system word 0x0710, peek segment FF00h, time
// reference at midnight of day 0.
void machine_init();

// The time reference moves forward by ms milliseconds (`melt` adds the
// time that passed since `freeze`).
void advance_time_reference(uint64_t ms);

// `clr time` (text pointer after `time`): the time reference falls on the
// next tick boundary.
void clr_time();

// The start-up peek segment, also set by every reset of the variables.
inline constexpr uint16_t kDefaultPeekSeg = 0xFF00;

// varptr( and the argument pointer table of `call`: the storage address of
// the variable or array element whose token is at the text pointer (tp
// after it), as segment and offset.
struct FarAddr {
  uint16_t seg, off;
};
FarAddr variable_address();

// bload's file name: reads the string operand at the text pointer by the
// file-name rules with the default extension "TQB" and returns the DOS
// name (empty when there is no usable name). The file layer installs it.
using BloadNameHook = std::string (*)();
void set_bload_name_hook(BloadNameHook h);

// A routine that runs this many instructions is stopped ("できません").
inline constexpr uint64_t kRoutineInstructionLimit = 100000000;
// The limit in force: kRoutineInstructionLimit, unless a driver that must end
// every run quickly sets a smaller one (the fuzzing targets).
extern uint64_t g_routine_instruction_limit;

// Handlers (functions).
void fn_dir_text();    // dir, files: current drive and directory
void fn_date_text();   // date, date$
void fn_time_text();   // time, time$
void fn_time1000();
void fn_version();
void fn_getenv();
void fn_sys();         // #sys(
void fn_peek();
void fn_peekw();
void fn_peeks();
void fn_inp();
void fn_varptr();

// Handlers (statements).
void stmt_defseg();
void stmt_poke();
void stmt_pokew();
void stmt_pokes();
void stmt_out();
void stmt_bload();
void stmt_call();

}  // namespace tv::funcs
