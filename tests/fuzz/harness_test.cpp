// The in-process interpreter of the fuzzing targets: every run ends, and
// every input starts from the state start-up left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "core/machine.h"
#include "exec/exec.h"
#include "graphics/graphics.h"
#include "harness.h"
#include "host/host.h"

namespace {

using tv::fuzz::type_line;

std::string g_out;

// Runs the lines in a fresh interpreter; true when every line came back to
// the prompt, false when the run was ended.
bool run(std::initializer_list<const char*> lines) {
  tv::fuzz::fresh_interpreter();
  g_out.clear();
  tv::fuzz::capture_output(&g_out);
  bool whole = true;
  for (const char* l : lines)
    if (!type_line(l)) {
      whole = false;
      break;
    }
  tv::fuzz::capture_output(nullptr);
  return whole;
}

TEST(FuzzHarness, TypedLinesRunAndPrint) {
  EXPECT_TRUE(run({"10 a = 6", "20 print a * 7", "run"}));
  EXPECT_NE(g_out.find(" 42 "), std::string::npos) << g_out;
}

TEST(FuzzHarness, StepBudgetEndsLoopingPrograms) {
  EXPECT_FALSE(run({"10 goto 10", "run", "print 99"}));
  EXPECT_EQ(g_out.find("99"), std::string::npos) << g_out;
  // A loop inside one direct line meets no line start.
  EXPECT_FALSE(run({"while 1 : wend"}));
  EXPECT_FALSE(run({"10 repeat : until 0", "run"}));
}

TEST(FuzzHarness, StepBudgetCountsStatements) {
  tv::fuzz::fresh_interpreter();
  g_out.clear();
  tv::fuzz::capture_output(&g_out);
  // Five statement entries: print, the separator, print, separator, print.
  tv::exec::set_step_budget(5, [] { throw tv::fuzz::RunOver{}; });
  EXPECT_FALSE(type_line("print 1 : print 2 : print 3 : print 4"));
  tv::fuzz::capture_output(nullptr);
  EXPECT_NE(g_out.find(" 3 "), std::string::npos) << g_out;
  EXPECT_EQ(g_out.find(" 4 "), std::string::npos) << g_out;
  // Off again: the next run has the whole budget.
  EXPECT_TRUE(run({"for i = 1 to 100 : next", "print i"}));
  EXPECT_NE(g_out.find(" 101 "), std::string::npos) << g_out;
}

TEST(FuzzHarness, BreakKeepsTheBudget) {
  tv::fuzz::fresh_interpreter();
  tv::exec::request_break();
  tv::exec::clear_break_request();
  EXPECT_FALSE(type_line("while 1 : wend"));
}

TEST(FuzzHarness, EachInputStartsFresh) {
  EXPECT_TRUE(run({"10 print 5", "b = 17", "point 10"}));
  EXPECT_TRUE(run({"print b", "list"}));
  EXPECT_NE(g_out.find(" 0 "), std::string::npos) << g_out;
  EXPECT_EQ(g_out.find("print 5"), std::string::npos) << g_out;
}

TEST(FuzzHarness, GraphicsStartFresh) {
  EXPECT_TRUE(run({"screen 3 : gsize 64, 64"}));
  EXPECT_TRUE(tv::graphics::active());
  tv::fuzz::fresh_interpreter();
  EXPECT_FALSE(tv::graphics::active());
}

TEST(FuzzHarness, WaitingForAKeyOrLeavingEndsTheRun) {
  EXPECT_FALSE(run({"input a", "print 1"}));
  EXPECT_FALSE(run({"system", "print 1"}));
}

TEST(FuzzHarness, FilesStayInTheWorkingDirectory) {
  EXPECT_TRUE(run({"10 print 1", "save \"P\""}));
  EXPECT_TRUE(run({"load \"P\""}));
  EXPECT_NE(g_out.find(tv::host::sj("ファイルがありません")), std::string::npos) << g_out;  // emptied between inputs
}

TEST(FuzzHarness, RoutinesHaveAnInstructionBudget) {
  tv::fuzz::fresh_interpreter();
  const uint8_t jump_to_itself[] = {0xEB, 0xFE};
  tv::fuzz::write_file("L.TQB", jump_to_itself, sizeof jump_to_itself);
  g_out.clear();
  tv::fuzz::capture_output(&g_out);
  EXPECT_TRUE(type_line("dim l%(199): bload \"l\", l%(): call l%(): print \"reached\""));
  tv::fuzz::capture_output(nullptr);
  EXPECT_NE(g_out.find(tv::host::sj("できません")), std::string::npos) << g_out;
  EXPECT_EQ(g_out.find("reached"), std::string::npos) << g_out;
}

TEST(FuzzHarness, TooMuchOutputIsABreak) {
  tv::fuzz::fresh_interpreter();
  // mov ah, 9 ; mov dx, 0 ; int 21h ; jmp back: strings without end
  const uint8_t print_for_ever[] = {0xB4, 0x09, 0xBA, 0x00, 0x00, 0xCD, 0x21, 0xEB, 0xF7};
  tv::fuzz::write_file("L.TQB", print_for_ever, sizeof print_for_ever);
  g_out.clear();
  tv::fuzz::capture_output(&g_out);
  type_line("dim l%(199): bload \"l\", l%(): call l%(): call l%()");
  tv::fuzz::capture_output(nullptr);
  EXPECT_LT(g_out.size(), 300000u);
}

TEST(FuzzHarness, DoscmdRunsNothing) {
  char tmpl[] = "/tmp/telvar-doscmd-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string mark = std::string(tmpl) + "/ran";
  std::string line = "doscmd \"touch " + mark + "\"";
  run({line.c_str()});
  EXPECT_FALSE(std::filesystem::exists(mark));
  std::filesystem::remove_all(tmpl);
}

TEST(FuzzHarness, ProgramStoreCheck) {
  EXPECT_TRUE(run({"10 print 1 : rem x", "20 *a : if 0 then goto 10", "5 a$ = \"q\"", "run"}));
  std::string why;
  EXPECT_TRUE(tv::fuzz::program_store_sound(why)) << why;
  const uint16_t first = tv::kProgArea;
  const uint16_t second = tv::ds16(first);
  tv::ds16(uint16_t(second + 2), 3);  // line 10 numbered below line 5
  EXPECT_FALSE(tv::fuzz::program_store_sound(why));
  EXPECT_NE(why.find("rising"), std::string::npos) << why;
  tv::ds16(uint16_t(second + 2), 10);
  tv::ds8(uint16_t(second + 5), 0xF7);  // no token
  EXPECT_FALSE(tv::fuzz::program_store_sound(why));
  tv::ds8(uint16_t(second + 5), 0x99);
  EXPECT_TRUE(tv::fuzz::program_store_sound(why)) << why;
  tv::ds16(first, uint16_t(first + 3));  // a link backwards into its own record
  EXPECT_FALSE(tv::fuzz::program_store_sound(why));
}

}  // namespace
