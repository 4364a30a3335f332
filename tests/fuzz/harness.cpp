#include "harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "console/internal.h"
#include "core/machine.h"
#include "exec/exec.h"
#include "funcs/machine.h"
#include "host/host.h"
#include "text/text.h"

namespace tv::fuzz {

namespace {

namespace fs = std::filesystem;

bool g_started = false;
std::unique_ptr<uint8_t[]> g_saved_mem;
Layout g_saved_layout;
fs::path g_dir;

std::string* g_capture = nullptr;
bool g_echo = false;

// What the interpreter writes to the screen, for tests and for looking at a
// crashing input (TELVAR_FUZZ_ECHO=1 writes it to standard error).
// An input that writes more than this to the screen is stopped as by the
// break key (a machine-code routine can print 64 KB with one instruction).
constexpr uint64_t kOutputBudget = 200000;
uint64_t g_output = 0;

void transcript_put(uint8_t c) {
  if (++g_output >= kOutputBudget) exec::request_break();
  if (g_capture) *g_capture += char(c);
  if (g_echo && c != 13) std::fputc(c, stderr);
}

void execute_typed_line_text(std::string_view line) {
  if (line.size() > kInputMax - 1) line = line.substr(0, kInputMax - 1);
  for (size_t i = 0; i < line.size(); ++i) ds8(uint16_t(kInputText + i), uint8_t(line[i]));
  ds8(uint16_t(kInputText + line.size()), 13);
  ds16(kInputBuf, uint16_t(line.size() + 1));
  execute_typed_line();
}

[[noreturn]] void run_over() { throw RunOver{}; }
void on_exit(int) { run_over(); }

void remove_dir() {
  std::error_code ec;
  if (!g_dir.empty()) fs::remove_all(g_dir, ec);
}

// The program store is checked after every line only while no statement can
// write arbitrary memory (poke and machine code can damage the text on
// purpose): a probe at start-up finds poke still refused as a syntax error.
// TELVAR_FUZZ_CHECK_STORE=1 checks all the same, for runs whose reports
// are looked at by hand.
bool g_check_store = false;

void probe_memory_writes() {
  std::string out;
  g_capture = &out;
  try {
    execute_typed_line_text("poke 0, 0");
  } catch (const RunOver&) {
  }
  g_capture = nullptr;
  g_check_store = out.find(host::sj(error_message_utf8(Err::Syntax))) != std::string::npos ||
                  std::getenv("TELVAR_FUZZ_CHECK_STORE") != nullptr;
}

void start() {
  char templ[] = "/tmp/telvar-fuzz-XXXXXX";
  if (!mkdtemp(templ)) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_dir = templ;
  std::atexit(remove_dir);
  // The constants file is found next to the executable; drive C: is the
  // private directory, and no other drive is mapped. The process keeps its
  // working directory (libFuzzer's corpus paths may be relative to it).
  setenv("TELVAR_DRIVES", ("C=" + g_dir.string()).c_str(), 1);
  char prog[] = "telvar";
  char quiet[] = "-q";
  char* argv[] = {prog, quiet, nullptr};
  host::parse_args(2, argv);
  host::start_in_process(on_exit);
  funcs::g_routine_instruction_limit = kInstructionBudget;
  try {
    start_up_in_process();
  } catch (const RunOver&) {
    std::fprintf(stderr, "fuzz harness: the interpreter failed to start (is TQCONST7.DAT next to the target?)\n");
    std::abort();
  }
  g_echo = std::getenv("TELVAR_FUZZ_ECHO") != nullptr;
  console::g_host.transcript_put = transcript_put;
  console::g_host.transcript_line_taken = [] {
    if (g_capture) *g_capture += '\n';
    if (g_echo) std::fputc('\n', stderr);
  };
  g_saved_mem.reset(new uint8_t[kMemBytes]);
  std::memcpy(g_saved_mem.get(), g_mem, kMemBytes);
  g_saved_layout = g_layout;
  g_started = true;
  probe_memory_writes();
}

void empty_dir() {
  std::error_code ec;
  fs::create_directories(g_dir, ec);  // back if a cleaner of /tmp took it
  for (fs::directory_iterator it(g_dir, ec), end; !ec && it != end; it.increment(ec))
    fs::remove_all(it->path(), ec);
}

}  // namespace

void fresh_interpreter() {
  if (!g_started) start();
  empty_dir();
  std::memcpy(g_mem, g_saved_mem.get(), kMemBytes);
  reset_in_process(g_saved_layout);
  exec::set_step_budget(kStepBudget, run_over);
  g_output = 0;
}

void capture_output(std::string* out) { g_capture = out; }

bool type_line(std::string_view line) {
  bool whole = true;
  try {
    execute_typed_line_text(line);
  } catch (const RunOver&) {
    whole = false;
  }
  if (g_check_store) {
    std::string why;
    if (!program_store_sound(why)) {
      std::fprintf(stderr, "fuzz harness: program store damaged: %s\n", why.c_str());
      std::abort();
    }
  }
  return whole;
}

bool checking_program_store() { return g_check_store; }

bool program_store_sound(std::string& why) {
  using text::g_prog;
  auto fail = [&](const char* what, uint16_t rec) {
    char b[96];
    std::snprintf(b, sizeof b, "%s (record at 0x%04X)", what, rec);
    why = b;
    return false;
  };
  if (g_prog.start != kProgArea) return fail("program start moved", g_prog.start);
  uint16_t rec = kProgArea;
  uint32_t last = 0;
  while (ds16(rec) != 0) {
    const uint16_t next = ds16(rec);
    if (next < rec + 6 || next > kTextAreaEnd) return fail("link out of order", rec);
    if (ds8(uint16_t(next - 1)) != 13) return fail("record not ended by a carriage return", rec);
    const uint16_t number = ds16(uint16_t(rec + 2));
    if (number <= last) return fail("line numbers not rising", rec);
    last = number;
    uint16_t p = uint16_t(rec + 5);
    try {
      while (p < next - 1) {
        const uint8_t t = ds8(p);
        if (t == 0x98) break;  // a comment: the rest of the line is its text
        p = text::skip_token(t, uint16_t(p + 1));
      }
    } catch (const Error&) {
      return fail("a token the tokenizer does not produce", rec);
    }
    if (p > next - 1) return fail("a token runs past the end of its line", rec);
    rec = next;
  }
  if (g_prog.end != rec + 1) return fail("program end not after the end marker", rec);
  return true;
}

std::vector<uint8_t> read_file(const char* name) {
  std::error_code ec;
  std::string want = name;
  for (char& c : want) c = char(std::tolower(uint8_t(c)));
  for (fs::directory_iterator it(g_dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    for (char& c : n) c = char(std::tolower(uint8_t(c)));
    if (n != want) continue;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(it->path().c_str(), "rb")) {
      uint8_t buf[65536];
      size_t k;
      while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + k);
      std::fclose(f);
    }
    return bytes;
  }
  return {};
}

void write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen((g_dir / name).c_str(), "wb");
  if (!f) {
    std::perror("fuzz harness: write_file");
    std::abort();
  }
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace tv::fuzz
