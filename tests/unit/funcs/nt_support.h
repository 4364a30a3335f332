// Test helpers for the number-theory, utility and polynomial functions: the
// postfix calculator of the arithmetic tests extended with the polynomial
// variable, the modulus and the function cores.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "arith/poly.h"
#include "arith/rpn.h"
#include "funcs/constants.h"
#include "funcs/dispatch.h"
#include "funcs/numtheory.h"
#include "funcs/utility.h"

namespace tvtest {

// Runs prog on the calculation stack as it stands, without resetting it. Each blank-separated word
// acts at once, so operands come before the function that takes them, and an error cuts off the
// rest of the program.
inline void run_nt(const std::string& prog) {
  using namespace tv::funcs;
  static const std::map<std::string, void (*)()> words = {
      {"gcd", gcd2},       {"lcm", lcm2},         {"isqrt", isqrt1},   {"prm", prm1},
      {"nxtprm", nxtprm1}, {"prmdiv", prmdiv1},   {"moeb", moeb1},     {"eul", eul1},
      {"kro", kro2},       {"modpow", modpow3},   {"modinv", modinv2}, {"modsqrt", modsqrt2},
      {"fact", factorial1}, {"combi", combi2},    {"odd", odd1},       {"even", even1},
      {"diff", diff1},     {"monic", monic1},     {"modmul", modmul3}, {"val", val_at2},
      {"abs", abs1},       {"sgn", sgn1},         {"absmax", absmax1}, {"absadd", absadd1},
      {"re", re1},         {"im", im1},           {"conj", conj1},     {"num", num1},
      {"den", den1},       {"cvr", cvr1},         {"round", round1},   {"int", int1},
      {"ceil", ceil1},     {"fix", fix1},         {"max", max2},       {"min", min2},
      {"deg", deg1},       {"coeff", coeff2},     {"lcoeff", lcoeff1}, {"ccoeff", ccoeff1},
      {"polyconv", polyconv1}, {"sft", sft2},     {"bit", bit2},       {"bitor", bitor2},
      {"bitand", bitand2}, {"bitxor", bitxor2},   {"bitset", bitset2}, {"bitreset", bitreset2},
      {"bitreverse", bitreverse2}, {"bitcount", bitcount1}, {"irnd", irnd_push}, {"rnd", rnd_push},
  };
  std::istringstream in(prog);
  std::string t;
  while (in >> t) {
    // Whole-word matches in the table win over the prefix tests below, so "polyconv" calls its
    // core.
    auto w = words.find(t);
    if (w != words.end()) {
      w->second();
    } else if (t == "X") {
      tv::arith::write_x(tv::arith::push());
    } else if (t.rfind("mod=", 0) == 0) {
      // The modulus is on the stack only while set_modulus reads it; after the drop, "3 mod=7 4 +"
      // still adds 3 and 4.
      push_int(t.substr(4));
      tv::funcs::set_modulus(tv::arith::top_addr());
      tv::arith::drop();
    } else if (t.rfind("poly", 0) == 0 && t.size() > 4 && isdigit(uint8_t(t[4]))) {
      tv::funcs::poly_n(std::stoi(t.substr(4)));
    } else if (t == "res") {
      // Copies what the preceding function left in the remainder slot: "17 isqrt res" puts 1 on
      // top of the root 4.
      tv::arith::copy_number(tv::arith::push(), tv::arith::rem_slot());
    } else {
      rpn(t);
    }
  }
}

// Only the top entry is returned, numbers with their leading blank, as in " 27992". The stack
// starts fresh, but the random state carries over, so repeated "irnd" calls walk the sequence.
inline std::string nt(const std::string& prog) {
  tv::arith::calc_reset();
  auto e = error_of([&] { run_nt(prog); });
  if (e) return "error " + std::to_string(int(*e));
  return top_text();
}

class NtTest : public ArithTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tv::funcs::load_constants()); }
  void SetUp() override {
    ArithTest::SetUp();
    // The modulus is global, so a "mod=" word in one test would otherwise still apply in the next.
    tv::arith::g_modulus = 0;
  }
};

}  // namespace tvtest
