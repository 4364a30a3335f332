// The in-process interpreter the fuzzing targets drive.
//
// Start-up runs once; its simulated memory and layout are saved, and every
// input starts from a copy of them with the run state reset, in a private
// working directory (drive C:) that is emptied between inputs. Every run
// ends: a step budget stops programs that loop, and the exit sequence (also
// reached when a key is awaited, as there is no keyboard input) throws back
// to the target instead of ending the process. Machine-code routines have
// an instruction budget, an input that writes too much to the screen is
// stopped as by the break key, and doscmd runs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::fuzz {

// Statements one input may execute before its run is ended.
inline constexpr uint64_t kStepBudget = 20000;
// Instructions one machine-code routine may execute.
inline constexpr uint64_t kInstructionBudget = 200000;

// Thrown when the run is over: budget spent, or the exit sequence reached.
struct RunOver {};

// Starts the interpreter on the first call; afterwards brings it back to the
// state start-up left and empties the working directory.
void fresh_interpreter();

// Types one line (code page 932, without line end; longer lines are cut to
// what the line editor accepts) and runs it through the command loop.
// Returns false when the run is over. Afterwards the program store is
// checked (program_store_sound) and a damaged one aborts the process, as a
// crash would.
bool type_line(std::string_view line);

// The program text is a chain of records from the program area, each link
// leading forward to the next record, line numbers rising, the tokens of
// each line ending at its carriage return, the program end right after the
// end marker. Otherwise false, with what is wrong.
bool program_store_sound(std::string& why);
// Whether type_line checks the program store: while no statement can write
// arbitrary memory.
bool checking_program_store();

// Appends what the interpreter writes to the screen (code page 932, a line
// feed where the line editor hands over a line) to *out; nullptr stops it.
void capture_output(std::string* out);

// Writes a file into the working directory.
void write_file(const char* name, const uint8_t* data, size_t size);
// Reads a file of the working directory (its name compared without regard
// to letter case); empty when there is none.
std::vector<uint8_t> read_file(const char* name);

// Runs f, taking the end of the run and every transfer of control meant for
// the command loop (errors included) as a finished run.
template <class F>
void guarded(F&& f);

}  // namespace tv::fuzz

#include "core/error.h"
#include "startup/startup.h"

namespace tv::fuzz {
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const RunOver&) {
  } catch (const Error&) {
  } catch (const ToPrompt&) {
  } catch (const ToTop&) {
  } catch (const Resume&) {
  }
}
}  // namespace tv::fuzz
