=== help shows the entry over the screen and restores it on a key
args: -q
--- input
print "abc"
help "GCD("
x
print "def"
--- output
OK 
abc
OK 
OK 
def
OK 
--- screen
OK
print "abc"
abc
OK
help "GCD("
OK

print "def"
def
OK

=== the window while the key is awaited; an unknown word lists the keywords
args: -q
--- input
help "nosuch"
--- output
OK 
--- screen
OK
he+--------------------------------------------------------------------------+
  | nosuch の説明はありません。                                              |
  | 説明のあるキーワード:                                                    |
  | #e #eps #euler #pi abs absadd absmax acos alen append arg asave asc asin |
  | atan attrib auto beep besseli besselj bit bitcount bitor bitset ccoeff   |
  | ceil chr close clr cls coeff color combi conj console cont cos cosh      |
  | cutlspc cutspc cvr data decode deg delete den diff dim dir doscmd edit   |
  | encode end eof erase eul even exist exp file1 find fix for free freeze   |
  | gcd getenv gosub goto hankaku help hex if im inc inkey input input$      |
  | instr instr2 int irnd isqrt key kill kro lcm lcoeff left len list load   |
  | local locate log lower lprint max melt member mid min modinv modmul      |
  | modpow modsqrt modulus moeb monic neg new next num nxtprm odd on open    |
  | pack pause peek pi point poly polyconv posx posy print prm prmdiv        |
  | randomize re read reduce rem rename renum repeat restore return revive   |
  | right rnd round run save school set sft sgn sin sinh spc sqrt step stop  |
  | str strinput swap system tan time1000 tron type until upper val varptr   |
  | version vlist wend while width word xref zenkaku                         |
  +--------------------------------------------------------------------------+

=== the keyword help key takes the next key for its window (the Enter is not seen)
args: -q
--- input
print modpow\x1c
--- output
OK 
--- screen
OK
print modpow

=== after the key the line is edited on
args: -q
--- input
print isqrt(9)\e[D\e[D\e[D\x1c 
--- output
OK 
 3 
OK 
