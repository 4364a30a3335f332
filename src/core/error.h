// Error entries. Every failure anywhere in the interpreter raises one of the
// numbered entries below; only the error routine of the command loop catches
// it (startup/command_loop.cpp). Nothing is unwound step by step: whatever a
// failed operation left half done is reset by the error routine.
#pragma once

#include <cstdint>

namespace tv {

enum class Err : uint8_t {
  Syntax = 1,        // group A: the first four keep the run state in direct mode
  Disk = 2,
  DiskFull = 3,
  FilesOpen = 4,
  Internal = 5,
  TooLarge = 6,
  CalcStackFull = 7,
  Control = 8,
  BadLineNumber = 9,
  LineTooLong = 10,
  NoSuchLine = 11,
  TooManyVars = 12,
  VarAreaFull = 13,
  DivZero = 14,
  Cannot = 15,
  TextFull = 16,
  BadParam = 17,
  BadSubscript = 18,
  Undefined = 19,
  ArrayTwice = 20,
  TypeMismatch = 21,
  NoWhile = 22,
  NoRepeat = 23,
  NoFor = 24,
  NoGosub = 25,
  FileNotFound = 26,
  NoConverge = 27,
  Cannot2 = 28,  // a second entry with the message of Cannot (15)
  NoData = 29,
  NextVar = 30,
  IntDivFraction = 31,
  NoProgram = 32,
  FileType = 33,
  FileNumOpen = 34,
  CannotOpen = 35,
  NotOpen = 36,
  ShortFraction = 37,
  BadData = 38,
  FileExists = 39,
  NoRoutine = 40,
  ArrayTooSmall = 41,
  StackFull = 42,
  StackEmpty = 43,
  StackBad = 44,
  NoReturnValue = 45,
  TooManyLabels = 46,
  LabelTwice = 47,
  BadProgram = 48,
  CannotMelt = 49,
  NoMark = 50,
  NoLoop = 51,
  BlockCount = 52,
  NameTooLong = 53,
  ShortByAddress = 54,
  PointReals = 55,
  WordTooSmall = 56,
  WorkArea = 57,
  BlockNest = 58,
  CannotLocal = 59,
  ModulusMismatch = 60,
  EmaFull = 61,
  VideoMode = 62,
};

inline constexpr int kErrCount = 62;

// The one exception type of the interpreter.
struct Error {
  Err entry;
};

[[noreturn]] void raise(Err e);

// The message of an entry, in UTF-8 (the console converts to code page 932).
const char* error_message_utf8(Err e);

inline bool error_in_group_a(Err e) { return uint8_t(e) <= 4; }

// Transfers of control back to the command loop that are not errors. They are
// thrown and caught only by the command loop, like errors.
//
// ToPrompt: the innermost command loop takes over (end of a program, `end`,
// commands that finish by writing their own "OK "). With write_ok the loop
// starts a fresh line and writes "OK " first.
struct ToPrompt {
  bool write_ok;
};
// ToTop: unwind every suspended program to the outermost command loop, then
// call `then` there (if set). Used by `run`, which cuts the machine stack back
// to its start-up top before it starts the program.
struct ToTop {
  void (*then)();
};
// Resume: thrown by `cont` inside a nested command loop; that loop returns to
// the suspended program, which continues.
struct Resume {};

}  // namespace tv
