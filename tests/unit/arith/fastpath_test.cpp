// The fast paths of the statement loop against GMP and against the general
// evaluator: assignments v = a + b and v = a - b on small integers, short
// expressions of one or two operands, and `next` on long loop variables.
// Parentheses around an operand send the same expression through the
// general operand loop, which the fast paths must match in value and error.
#include <string>
#include <vector>

#include "arith/eval.h"
#include "arith/num_support.h"
#include "exec/fixture.h"

namespace fastpath_test {

using tv::Err;
using tvtest::Z;
using values_test::Values;

// A literal for z as typed (a leading minus is the unary minus).
std::string lit(const Z& z) { return z.str(); }

Z plus(const Z& a, long k) {
  Z r;
  if (k >= 0)
    mpz_add_ui(r.v, a.v, unsigned(k));
  else
    mpz_sub_ui(r.v, a.v, unsigned(-k));
  return r;
}

Z pow2(unsigned k, long add = 0) {
  Z z;
  mpz_ui_pow_ui(z.v, 2, k);
  return plus(z, add);
}

Z neg(const Z& a) {
  Z r;
  mpz_neg(r.v, a.v);
  return r;
}

// Integers at the edges of the word lengths the fast paths handle, with
// both signs, and a few beyond them.
std::vector<Z> edge_values() {
  std::vector<Z> v = {Z(0), Z(1), Z(2), Z(32767), Z(32768), Z(65535), Z(65536)};
  for (unsigned k : {32u, 48u, 64u}) {
    v.push_back(pow2(k, -1));
    v.push_back(pow2(k));
    v.push_back(pow2(k, 1));
  }
  size_t n = v.size();
  for (size_t i = 1; i < n; ++i) v.push_back(neg(v[i]));
  tvtest::Rng rng;
  for (int words = 1; words <= 4; ++words)
    for (int i = 0; i < 3; ++i) v.push_back(rng.of_words(words, rng.g() & 1));
  return v;
}

class FastPaths : public Values {
 protected:
  // What `print` writes for the expression, with the error entry (0: none).
  static std::string shown(const std::string& expr) {
    clear_screen_record();
    int e = run("print " + expr);
    return std::to_string(e) + ":" + screen();
  }
  // The same for a whole statement line.
  static std::string shown_run(const std::string& line) {
    clear_screen_record();
    int e = run(line);
    return std::to_string(e) + ":" + screen();
  }
  static std::string printed(const Z& z) { return "0:" + std::string(mpz_sgn(z.v) < 0 ? "" : " ") + z.str() + " \r\n"; }
};

TEST_F(FastPaths, LongSumsAndDifferencesAgainstGmp) {
  std::vector<Z> v = edge_values();
  for (const Z& a : v)
    for (const Z& b : v) {
      ASSERT_EQ(run("x=" + lit(a) + ":y=" + lit(b)), 0);
      for (int sub = 0; sub < 2; ++sub) {
        Z want;
        if (sub)
          mpz_sub(want.v, a.v, b.v);
        else
          mpz_add(want.v, a.v, b.v);
        std::string op = sub ? "-" : "+";
        ASSERT_EQ(run("s=x" + op + "y"), 0);
        ASSERT_EQ(shown("s"), printed(want)) << a.str() << op << b.str();
        ASSERT_EQ(shown("x" + op + "y"), printed(want)) << a.str() << op << b.str();
        // Onto one of the operands, and with the result of the general way.
        ASSERT_EQ(run("t=x:t=t" + op + "y:u=(x)" + op + "(y)"), 0);
        ASSERT_EQ(shown("t=u"), printed(Z(1))) << a.str() << op << b.str();
        ASSERT_EQ(shown("t"), printed(want));
      }
    }
}

TEST_F(FastPaths, LiteralOperands) {
  std::vector<Z> v = edge_values();
  for (const Z& a : v) {
    ASSERT_EQ(run("x=" + lit(a)), 0);
    for (int k : {0, 1, 32767, 65535}) {
      std::string n = std::to_string(k);
      Z want;
      mpz_add_ui(want.v, a.v, unsigned(k));
      ASSERT_EQ(run("s=x+" + n), 0);
      ASSERT_EQ(shown("s"), printed(want)) << a.str() << "+" << k;
      mpz_ui_sub(want.v, unsigned(k), a.v);
      ASSERT_EQ(run("s=" + n + "-x"), 0);
      ASSERT_EQ(shown("s"), printed(want)) << k << "-" << a.str();
      ASSERT_EQ(shown(n + "-x"), printed(want));
    }
  }
  // Literals with a fraction or an imaginary suffix go the general way.
  ASSERT_EQ(run("x=1"), 0);
  EXPECT_EQ(shown("x+1.5"), shown("(x)+(1.5)"));
  EXPECT_EQ(shown("x+2#i"), shown("(x)+(2#i)"));
  ASSERT_EQ(run("s=x+1.5"), 0);
  EXPECT_EQ(shown("s"), shown("2.5"));
}

// Literals of more than one word are stored inline with their length;
// those of up to three words are read by the fast paths, longer ones by the
// general way, with the same results.
TEST_F(FastPaths, MultiWordLiterals) {
  std::vector<Z> v = edge_values();
  const std::vector<Z> lits = {Z(65536), pow2(32, -1), pow2(32), pow2(48, -1), pow2(48), pow2(64, 5)};
  const char* ops[] = {"+", "-", "*"};
  const char* cmps[] = {"=", "<>", "<", "<=", ">", ">="};
  for (const Z& a : v) {
    ASSERT_EQ(run("x=" + lit(a)), 0);
    for (const Z& l : lits) {
      std::string n = lit(l);
      for (const char* op : ops) {
        std::string o = op;
        for (const std::string& e : {"x" + o + n, n + o + "x"}) {
          std::string g = e == "x" + o + n ? "(x)" + o + "(" + n + ")" : "(" + n + ")" + o + "(x)";
          int fast = run("s=" + e), slow = run("t=" + g);
          ASSERT_EQ(fast, slow) << a.str() << " " << e;
          if (fast == 0) {
            ASSERT_EQ(shown("s=t"), printed(Z(1))) << a.str() << " " << e;
          }
        }
      }
      Z want;
      mpz_add(want.v, a.v, l.v);
      ASSERT_EQ(run("s=x+" + n), 0);
      ASSERT_EQ(shown("s"), printed(want)) << a.str() << "+" << n;
      for (const char* c : cmps) {
        std::string o = c;
        ASSERT_EQ(shown_run("if x" + o + n + " then print 1 else print 0"),
                  shown_run("if (x)" + o + "(" + n + ") then print 1 else print 0"))
            << a.str() << o << n;
      }
    }
  }
}

TEST_F(FastPaths, ShortVariablesAtTheirLimits) {
  const int vals[] = {0, 1, -1, 2, 16383, 16384, 32766, 32767, -32767, -32766, 100, -100};
  for (int a : vals)
    for (int b : vals)
      for (int sub = 0; sub < 2; ++sub) {
        std::string op = sub ? "-" : "+";
        long want = sub ? long(a) - b : long(a) + b;
        ASSERT_EQ(run("b%=" + std::to_string(a) + ":c%=" + std::to_string(b) + ":a%=12:d%=12"), 0);
        int e = run("a%=b%" + op + "c%");
        int g = run("d%=(b%)" + op + "(c%)");
        ASSERT_EQ(e, g) << a << op << b;
        if (want >= 32768 || want <= -32768) {
          ASSERT_EQ(e, int(Err::TooLarge)) << a << op << b;
          ASSERT_EQ(shown("a%"), printed(Z(12)));
        } else {
          ASSERT_EQ(e, 0) << a << op << b;
          ASSERT_EQ(shown("a%"), printed(Z(want))) << a << op << b;
        }
        // A short target of long operands, and a long target of short ones.
        ASSERT_EQ(run("x=b%:y=c%"), 0);
        ASSERT_EQ(run("a%=x" + op + "y"), e);
        ASSERT_EQ(run("s=b%" + op + "c%"), 0);
        ASSERT_EQ(shown("s"), printed(Z(want)));
      }
}

// A bound token whose second name byte differs in letter case from the
// entry's carries a flag beside the entry offset; it names the same variable.
TEST_F(FastPaths, NamesWrittenInAnotherCase) {
  ASSERT_EQ(run("ab=3:cd%=4"), 0);
  ASSERT_EQ(run("aB=aB+cD%:cD%=Cd%-aB"), 0);
  EXPECT_EQ(shown("ab"), printed(Z(7)));
  EXPECT_EQ(shown("cd%"), printed(Z(-3)));
  EXPECT_EQ(shown("AB+CD%"), printed(Z(4)));
  ASSERT_EQ(run("for iI=1 to 3:next Ii"), 0);
  EXPECT_EQ(shown("ii"), printed(Z(4)));
}

TEST_F(FastPaths, CapacityOfLongVariables) {
  ASSERT_EQ(run("word 2"), 0);
  clear_screen_record();
  Z max2 = pow2(32, -1);
  ASSERT_EQ(run("x=" + lit(max2) + ":y=1:s=7"), 0);
  EXPECT_EQ(run("s=x+y"), int(Err::TooLarge));
  EXPECT_EQ(shown("s"), printed(Z(7)));
  EXPECT_EQ(run("s=x-y"), 0);
  EXPECT_EQ(shown("s"), printed(pow2(32, -2)));
  // Extra-long variables take any length.
  EXPECT_EQ(run("s#=x+y"), 0);
  EXPECT_EQ(shown("s#"), printed(pow2(32)));
}

TEST_F(FastPaths, OtherTypesAndOperatorsAsTheGeneralWay) {
  const char* setup[] = {"x=1.25", "x=2//3", "x=\"ab\"", "x=1+2#i", "x=pack(1,2)", "x=_x", "x=0", "x=-7",
                         "x=123456789012345678901234567890"};
  const char* ops[] = {"+", "-", "*", "/", "\\", "@", "//", "^", "=", "<>", "<", "<=", ">", ">=", " and ", " or "};
  for (const char* s : setup)
    for (const char* y : {"y=3", "y=\"cd\"", "y=0", "y=-2", "y=0.5"}) {
      ASSERT_EQ(run(std::string(s) + ":" + y), 0) << s;
      for (const char* op : ops) {
        std::string o = op;
        ASSERT_EQ(shown("x" + o + "y"), shown("(x)" + o + "(y)")) << s << " " << y << " " << o;
        ASSERT_EQ(shown("x" + o + "3"), shown("(x)" + o + "(3)")) << s << " " << o;
        int e = run("s=x" + o + "y");
        ASSERT_EQ(e, run("t=(x)" + o + "(y)")) << s << " " << y << " " << o;
        if (e == 0) {
          ASSERT_EQ(shown("s=t"), printed(Z(1))) << s << " " << y << " " << o;
        }
      }
    }
}

// A unary plus in front makes the operand loop read the whole expression:
// the fast paths must give the same output, error and stacks, also when a
// syntax error in a typed line keeps the stacks as they are.
TEST_F(FastPaths, ShortExpressionsAsTheOperandLoop) {
  const char* exprs[] = {"x", "x+y", "x*y+z", "x+y*z", "x-y-z", "x^y^z", "x<y<z", "x+y=z", "x or y and z",
                         "x+eul(y)", "x@y\\z", "abs(x)", "abs(x-y)", "abs(x*y+z)", "abs(x", "abs(x+y", "abs(x,y)",
                         "x+", "x+-y", "x+y)", "x*(y+z)", "1+x", "x-1", "x.5", "x+1.5", "2#i*x", "0-x", "x y",
                         "a(1)", "a(2)*c#(1)", "a(x)", "c#(y)-x", "a(1)+a(2)*z", "abs(a(z))", "a%(2)+a(2)"};
  const char* values[] = {"x=3:y=4:z=5", "x=-7:y=2:z=65536", "x=0:y=0:z=0", "x=1.5:y=2:z=-1", "x=\"a\":y=\"b\":z=\"c\""};
  ASSERT_EQ(run("dim a(5),c#(5),a%(5):a(1)=-12:a(2)=2^70:c#(1)=1.5:c#(2)=\"s\":a%(2)=9"), 0);
  for (const char* v : values) {
    ASSERT_EQ(run(v), 0) << v;
    for (const char* e : exprs) {
      // The same statement twice, so that a kept stack shows in the second.
      auto twice = [](const std::string& expr) {
        std::string out;
        for (int pass = 0; pass < 2; ++pass)
          out += shown(expr) + "/" + std::to_string(tv::arith::g_top) + "/" + std::to_string(tv::arith::g_osp) + ";";
        tv::exec::run_state_reset();
        return out;
      };
      std::string fast = twice(e);
      EXPECT_EQ(fast, twice(std::string("+") + e)) << v << " " << e;
    }
  }
}

// The start value and the limit are checked themselves, whatever the work
// entries below the stack top hold from earlier statements.
TEST_F(FastPaths, ForRefusesARealStartOrLimit) {
  for (const char* before : {"a=1", "a=1+1.5", "a=(1)+(1.5)", "a=2#i*1.5"}) {
    ASSERT_EQ(run(before), 0);
    EXPECT_EQ(run("for i=1.5 to 3:next"), int(Err::BadParam)) << before;
    EXPECT_EQ(run("for i=1 to 2.5:next"), int(Err::BadParam)) << before;
    ASSERT_EQ(run("for j=0 to 2:next"), 0) << before;
    EXPECT_EQ(shown("j"), printed(Z(3))) << before;
  }
}

TEST_F(FastPaths, NextOnLongLoopVariables) {
  std::vector<Z> starts = {Z(0),         Z(1),       Z(65534),         Z(65535),   Z(65536),
                           pow2(32, -2), pow2(32),   pow2(48, -2),     pow2(48),   pow2(48, 1),
                           pow2(64, -2), neg(Z(2)),  neg(Z(65536)),    neg(pow2(32)), neg(pow2(48, 1)),
                           neg(pow2(48, -1)), pow2(80, -2), pow2(80, 65534), neg(pow2(80, -2)), Z(98304),
                           neg(Z(98304)), Z(65537), neg(Z(65537)), Z(32767), neg(Z(32768))};
  for (const Z& a : starts)
    for (int step : {1, 2, 32767, -1, -32767})
      for (const char* next : {"next", "next i"}) {
        // Three passes: the variable ends three steps on.
        Z b = plus(a, 2 * step), want = plus(a, 3 * step);
        ASSERT_EQ(run("n=0:for i=" + lit(a) + " to " + lit(b) + " step " + std::to_string(step) + ":n=n+1:" + next), 0)
            << a.str() << " " << step << " " << next;
        ASSERT_EQ(shown("n"), printed(Z(3))) << a.str() << " " << step << " " << next;
        ASSERT_EQ(shown("i"), printed(want)) << a.str() << " " << step << " " << next;
      }
  // A body that gives the loop variable another value: each `next` steps
  // whatever the variable holds.
  ASSERT_EQ(run("for i=1 to 2:i=i*65535:next"), 0);
  EXPECT_EQ(shown("i"), printed(plus(Z(65536 * 65535L), 1)));  // 65535 + 1, then times 65535 plus 1
  ASSERT_EQ(run("for i=1 to 3:i=-i:next i"), 0);                // 1 -> -1 -> 0, 0 -> 0 -> 1, 1 -> -1 -> 0
  EXPECT_EQ(shown("i"), printed(Z(0)));
  // `next` with the loop variable named, and with another one.
  ASSERT_EQ(run("n=0:for i=1 to 3:for j%=1 to 2:n=n+j%:next j%:next i"), 0);
  EXPECT_EQ(shown("n"), printed(Z(9)));
  EXPECT_EQ(shown("i"), printed(Z(4)));
  EXPECT_EQ(run("for i=1 to 3:next j"), int(Err::NextVar));
  EXPECT_EQ(run("for i=1 to 3:next i%"), int(Err::NextVar));
  EXPECT_EQ(run("for i%=1 to 3:next i"), int(Err::NextVar));
  // At the capacity of the variable the step that needs a new word fails.
  ASSERT_EQ(run("word 2"), 0);
  EXPECT_EQ(run("for i=4294967294 to 4294967295:next"), int(Err::TooLarge));
  EXPECT_EQ(shown("i"), printed(pow2(32, -1)));
  EXPECT_EQ(run("for i=-4294967294 to -4294967295 step -1:next i"), int(Err::TooLarge));
  EXPECT_EQ(shown("i"), printed(neg(pow2(32, -1))));
  // Short variables stop at 32767 in either direction.
  EXPECT_EQ(run("for i%=32766 to 32767:next"), int(Err::TooLarge));
  EXPECT_EQ(run("for i%=-32766 to -32767 step -1:next"), int(Err::TooLarge));
  EXPECT_EQ(shown("i%"), printed(Z(-32767)));
}

// Short-array elements a%(i) with one simple subscript are read without the
// stacks; a subscript in parentheses sends the same read the general way.
TEST_F(FastPaths, ShortArrayElementReads) {
  ASSERT_EQ(run("dim a%(10):dim m%(2,3):for k=0 to 10:a%(k)=k*k-50:next"), 0);
  const char* subs[] = {"0", "1", "10", "11", "65535", "k", "k%", "kx", "kx#"};
  const char* sets[] = {"k=3:k%=4:kx=0:kx#=10", "k=-1:k%=-2:kx=65536:kx#=-3", "k=11:k%=10:kx=1.5:kx#=\"a\"",
                        "k=7:k%=0:kx=4294967296:kx#=2//3"};
  const char* forms[] = {"a%(@)", "a%(@)+1", "2*a%(@)", "a%(@)=a%(@)", "a%(@)-k", "b%(@)", "m%(@)", "m%(@,1)"};
  for (const char* set : sets) {
    ASSERT_EQ(run(set), 0) << set;
    for (const char* sub : subs)
      for (const char* form : forms) {
        std::string fast, slow;
        for (const char* c = form; *c; ++c) {
          if (*c == '@') {
            fast += sub;
            slow += std::string("(") + sub + ")";
          } else {
            fast += *c;
            slow += *c;
          }
        }
        ASSERT_EQ(shown(fast), shown(slow)) << set << " " << fast;
        ASSERT_EQ(run("s=" + fast), run("t=" + slow)) << set << " " << fast;
        ASSERT_EQ(shown("s=t"), printed(Z(1))) << set << " " << fast;
      }
  }
}

// a%(i) = value and v = a%(i) with the storing rules, against the same
// assignment the general way.
TEST_F(FastPaths, ShortArrayElementWrites) {
  const char* values[] = {"0", "1", "-1", "32767", "-32767", "32768", "-32768", "65535", "x", "y", "x+y", "x-y",
                          "x*y", "y*y", "z", "1.5", "\"ab\"", "a%(2)", "a%(2)+x"};
  const char* sets[] = {"x=3:y=-4:z=5", "x=32767:y=1:z=-32767", "x=0:y=65536:z=4294967296", "x=-200:y=200:z=0.5"};
  for (const char* set : sets)
    for (const char* sub : {"2", "i", "i%", "11", "j"})
      for (const char* v : values) {
        run("erase a%()");
        run("erase b%()");
        ASSERT_EQ(run("dim a%(10):dim b%(10):a%(2)=7:b%(2)=7:i=2:i%=10:j=-1"), 0);
        ASSERT_EQ(run(set), 0);
        std::string val = v, bval = v;  // the general way reads b% where the fast one reads a%
        if (bval.compare(0, 3, "a%(") == 0) bval[0] = 'b';
        int e = run(std::string("a%(") + sub + ")=" + val);
        int g = run(std::string("b%((") + sub + "))=(" + bval + ")+0");
        if (val.find('"') != std::string::npos || val == "1.5" || val == "z") {
          // No plain "+ 0" for those: the general way without it.
          ASSERT_EQ(run("erase b%():dim b%(10):b%(2)=7"), 0);
          g = run(std::string("b%((") + sub + "))=(" + bval + ")");
        }
        ASSERT_EQ(e, g) << set << " a%(" << sub << ")=" << val;
        ASSERT_EQ(shown(std::string("a%(") + sub + ")"), shown(std::string("b%((") + sub + "))"))
            << set << " a%(" << sub << ")=" << val;
        ASSERT_EQ(shown("a%(2)"), shown("b%(2)")) << set << " " << sub << " " << val;
      }
}

// Elements of long and extra-long arrays a(i), c#(i) with one simple
// subscript, read and written by the fast paths, against the same
// statements with the subscript in parentheses (the general way).
TEST_F(FastPaths, LongArrayElements) {
  std::vector<Z> v = edge_values();
  v.resize(20);
  const char* forms[][2] = {{"s=a(@)", "t=a((@))"},           {"s=a(@)+x#", "t=a((@))+(x#)"},
                            {"s=c#(@)-a(@)", "t=c#((@))-a((@))"}, {"a(@)=x#", "b((@))=(x#)"},
                            {"a(@)=x#*y#", "b((@))=(x#)*(y#)"},     {"a(@)=a(@)+y#", "b((@))=b((@))+(y#)"},
                            {"c#(@)=x#*y#", "d#((@))=(x#)*(y#)"},   {"c#(@)=c#(@)-x#", "d#((@))=d#((@))-(x#)"}};
  const char* subs[] = {"0", "10", "11", "k", "k%", "kx#"};
  for (const char* w : {"540", "2"}) {
    ASSERT_EQ(run(std::string("word ") + w), 0) << w;
    for (const Z& a : v)
      for (const char* set : {"k=3:k%=10:kx#=-1", "k=65536:k%=0:kx#=1.5"}) {
        ASSERT_EQ(run("dim a(10),b(10),c#(10),d#(10)"), 0);
        ASSERT_EQ(run(std::string(set) + ":x#=" + lit(a) + ":y#=" + lit(plus(a, 7))), 0);
        for (int i = 0; i <= 10; ++i)
          ASSERT_EQ(run("a(" + std::to_string(i) + ")=" + std::to_string(i * 1000) + ":b(" + std::to_string(i) +
                        ")=a(" + std::to_string(i) + "):c#(" + std::to_string(i) + ")=-1:d#(" + std::to_string(i) +
                        ")=-1"),
                    0);
        for (const auto& f : forms)
          for (const char* sub : subs) {
            std::string fast, slow;
            for (const char* c = f[0]; *c; ++c) fast += *c == '@' ? std::string(sub) : std::string(1, *c);
            for (const char* c = f[1]; *c; ++c) slow += *c == '@' ? std::string(sub) : std::string(1, *c);
            int e = run(fast), g = run(slow);
            ASSERT_EQ(e, g) << w << " " << a.str() << " " << set << " " << fast;
            // Expressions of the elements, read in the short expressions of
            // the evaluator, against the operand loop.
            std::string s = sub;
            ASSERT_EQ(shown("a(" + s + ")"), shown("+a((" + s + "))")) << w << " " << a.str() << " " << fast;
            ASSERT_EQ(shown("a(" + s + ")-c#(" + s + ")"), shown("+a((" + s + "))-c#((" + s + "))"))
                << w << " " << a.str() << " " << fast;
            if (e != 0) continue;
            if (fast[0] == 's') {
              ASSERT_EQ(shown("s=t"), printed(Z(1))) << fast;
            } else {
              ASSERT_EQ(shown("a((" + s + "))=b((" + s + "))"), printed(Z(1))) << w << " " << a.str() << " " << fast;
              ASSERT_EQ(shown("c#((" + s + "))=d#((" + s + "))"), printed(Z(1))) << w << " " << a.str() << " " << fast;
            }
          }
        ASSERT_EQ(run("erase a():erase b():erase c#():erase d#()"), 0);
      }
  }
  ASSERT_EQ(run("word 540"), 0);
}

// Products of small integers in assignments, against GMP and the general way.
TEST_F(FastPaths, SmallProducts) {
  std::vector<Z> v = edge_values();
  for (const Z& a : v)
    for (const Z& b : v) {
      ASSERT_EQ(run("x=" + lit(a) + ":y=" + lit(b)), 0);
      Z want;
      mpz_mul(want.v, a.v, b.v);
      int e = run("s=x*y");
      ASSERT_EQ(e, run("t=(x)*(y)")) << a.str() << "*" << b.str();
      if (e == 0) {
        ASSERT_EQ(shown("s"), printed(want)) << a.str() << "*" << b.str();
        ASSERT_EQ(shown("s=t"), printed(Z(1)));
      }
      ASSERT_EQ(run("a%=5:b%=5"), 0);
      ASSERT_EQ(run("a%=x*y"), run("b%=(x)*(y)")) << a.str() << "*" << b.str();
      ASSERT_EQ(shown("a%"), shown("b%"));
    }
  ASSERT_EQ(run("word 3"), 0);
  ASSERT_EQ(run("x=" + lit(pow2(30)) + ":y=" + lit(pow2(30))), 0);
  EXPECT_EQ(run("s=x*y"), int(Err::TooLarge));
  EXPECT_EQ(run("s#=x*y"), 0);
  EXPECT_EQ(shown("s#"), printed(pow2(60)));
}

// `if`, `while` and `until` with one comparison of small operands, against
// the same condition the general way.
TEST_F(FastPaths, ComparisonsInConditions) {
  std::vector<Z> v = edge_values();
  v.resize(14);
  const char* ops[] = {"=", "<>", "<", "<=", ">", ">="};
  ASSERT_EQ(run("dim a%(3):a%(1)=-5:a%(2)=32767"), 0);
  for (const Z& a : v)
    for (const Z& b : v) {
      ASSERT_EQ(run("x=" + lit(a) + ":y=" + lit(b)), 0);
      for (const char* op : ops) {
        std::string o = op;
        for (const std::string& l : {std::string("x"), std::string("a%(1)"), std::string("0")})
          for (const std::string& r : {std::string("y"), std::string("a%(2)"), std::string("7")}) {
            std::string fast = "if " + l + o + r + " then print 1 else print 0";
            std::string slow = "if (" + l + ")" + o + "(" + r + ") then print 1 else print 0";
            ASSERT_EQ(shown_run(fast), shown_run(slow)) << fast << " " << a.str() << " " << b.str();
          }
      }
    }
  // Other types compare the general way, with the same results and errors.
  for (const char* set : {"x=1.5:y=1", "x=\"a\":y=\"b\"", "x=2//3:y=1", "x=1:y=\"a\"", "x=1+#i:y=1"})
    for (const char* op : ops) {
      ASSERT_EQ(run(set), 0);
      std::string o = op;
      ASSERT_EQ(shown_run("if x" + o + "y then print 1 else print 0"),
                shown_run("if (x)" + o + "(y) then print 1 else print 0"))
          << set << " " << o;
    }
  // Loops: the same counts and final values both ways.
  const char* conds[][2] = {{"i<10", "(i)<(10)"}, {"i<=a%(3)", "(i)<=(a%(3))"}, {"a%(3)>i", "(a%(3))>(i)"},
                            {"i<>7", "(i)<>(7)"}, {"not i>=5", "not (i)>=(5)"}};
  for (const auto& c : conds) {
    std::string f = c[0], g = c[1];
    ASSERT_EQ(run("a%(3)=6"), 0);
    ASSERT_EQ(shown_run("i=0:n=0:while " + f + ":i=i+1:n=n+2:wend:print i;n"),
              shown_run("i=0:n=0:while " + g + ":i=i+1:n=n+2:wend:print i;n"))
        << f;
    ASSERT_EQ(shown_run("i=0:repeat:i=i+1:until " + f + ":print i"), shown_run("i=0:repeat:i=i+1:until " + g + ":print i"))
        << f;
  }
}

}  // namespace fastpath_test
