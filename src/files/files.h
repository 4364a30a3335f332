// Files: program files, data files and file arrays, DOS services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"

namespace tv::files {

// Closes every file opened by `open` and every file array.
void close_all();

// ---------------------------------------------------------------------------
// File names.

// A name after the file-name rules.
struct FileName {
  std::string name;  // the DOS name; empty when the command has no name
  std::string dir;   // its drive and directory part (up to the last ':' or '\')
  bool has_ext;      // the name's last component had a dot
};
// The file-name rules applied to a string value (code page 932): more than
// 31 bytes "ファイル名が長すぎます"; leading bytes up to space skipped; a
// leading "." gets "*" in front; the name ends at a double quote or space; a
// final dot is dropped. A name that ends in ':' or '\' names only a drive or
// directory (no name; such a part of 18 bytes or more is too long). A name
// whose last component has no dot gets "." and default_ext when one is
// given ("TQ", "TQD", "TQP"); with plus_means_data a final "+" becomes
// ".TQD" instead.
FileName apply_name_rules(std::string_view value, const char* default_ext, bool plus_means_data = false);
// The string operand at the text pointer, or false at the end of the
// statement or before a comma. A value that is not a string raises
// not_string.
bool read_string_operand(std::string& value, Err not_string = Err::BadParam);
// The file name operand at the text pointer by the rules above (no name
// when the operand is missing). The name is kept in the file-name buffer.
FileName get_file_name(const char* default_ext, bool plus_means_data = false);
// Appends "." and ext to a name whose last component has no dot.
void append_default_extension(std::string& name, const char* ext);
// Copies a name into the file-name buffer of simulated memory.
void set_file_name_buffer(std::string_view name);

// ---------------------------------------------------------------------------
// The file chooser: the files matching pattern (a name such as "*.TQ") in
// the drive and directory dir. Program and Picture show each file as its
// name, read-only mark and size in hundreds of bytes, Program with a
// content preview; Rename shows the directory listing form. Returns true
// with the chosen name (dir, the name, a dot) when the user picks a file,
// false after Esc; "ファイルがありません" when nothing matches.
enum class Chooser : uint8_t { Program, Picture, Rename };
bool choose_file(const std::string& dir, const char* pattern, Chooser kind, std::string& chosen);

// The name of a file saved without a name: day, hour, minute and second,
// two digits each (no extension).
std::string default_file_name();
// "書き換えますか?(Y/N)" for an existing file: true to go on (false after
// "中止しました。").
bool ask_overwrite();

// The load and save file handle is held only during one command; this closes
// it when it is open (also before an error is raised).
void close_load_save_file();

// ---------------------------------------------------------------------------
// Program files.

// The loading part of `run` with a file name, with the text pointer after
// `run`: reads the optional name, undoes the execution rewrites and loads
// the file as `load` does (the chooser when there is no usable name), then
// closes the files, resets the redirections, clears the variables, restores
// the `word` and `point` defaults, switches tracing off and leaves the
// program end set from the new text. Returns when the program is loaded (the
// caller starts it); a chooser left with Esc ends with "OK "; failures raise
// the loading errors and leave the program text as for `load`.
void load_for_run();

// ---------------------------------------------------------------------------
// Statements of this folder (entered with the text pointer after their
// first token; routed by exec/dispatch.cpp).
void stmt_dir();
void stmt_ldir();
void stmt_save();
void stmt_asave();
void stmt_load();
void stmt_append();
void stmt_revive();
void stmt_free();

// Graphics mode and the expanded-memory arrays belong to higher layers,
// which install these: freeze and melt leave graphics mode first, help does
// nothing in graphics mode, and freeze refuses while arrays are kept in
// expanded memory. Unset hooks stand for text mode and no such arrays.
struct FilesHooks {
  void (*leave_graphics)() = nullptr;
  bool (*graphics_active)() = nullptr;
  bool (*ema_in_use)() = nullptr;
};
const FilesHooks& files_hooks();
void set_files_hooks(const FilesHooks& h);

// ---------------------------------------------------------------------------
// Statements of data files, file arrays and file management (entered with
// the text pointer after their keyword).
void stmt_open();
// The functions eof(, exist( and the file-array elements file1( to file3(.
void fn_eof();
void fn_exist();
void fn_file1_paren();
void fn_file2_paren();
void fn_file3_paren();
void stmt_close();
void stmt_kill();
void stmt_set();
void stmt_rename();
void stmt_file1_paren();  // file1(i [, j]) = x
void stmt_file2_paren();
void stmt_file3_paren();
void stmt_file1();  // file1 alone: the syntax error
void stmt_file2();
void stmt_file3();
void stmt_doscmd();
// The data-file forms of the value statements (exec/), text pointer after
// `#`: `print #`, `input #` and `restore #`.
void print_file_statement();
void input_file_statement();
void restore_file_statement();
// `input =` (input redirected to a file), text pointer after `=`.
void input_redirect_statement();
// Closes the `input =` file: input comes from the keyboard again.
void close_input_redirect();
// While input is redirected to a file: reads its next line into the input
// line buffer (with its length word) and returns true; `input` then takes
// the whole line as the answer. False when input is not redirected.
bool redirected_input_line();
void stmt_freeze();
void stmt_melt();
void stmt_help();
// The help window for a keyword (code page 932; empty: the keyword list),
// removed on any key. "できません" when the help text is not there.
void show_help(const std::string& keyword);
// The keyword help key of the line editor (console's help hook, installed
// by tv::install_hooks): the help window for the word at the cursor;
// nothing in graphics mode or when the help text is not there.
void key_help(const std::string& word);

}  // namespace tv::files
