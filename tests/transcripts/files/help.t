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
  | ! #e #eps #euler #i #pi #sys #up 0x abs absadd absmax acos alen and and{ |
  | append arg as asave asc asin atan attrib auto beep besseli besselj bit   |
  | bitcount bitor bitset bload block call cancel ccoeff ceil chr circle     |
  | close clr cls coeff color combi conj console cont copy cos cosh create   |
  | cutlspc cutspc cvr data date dec decode def defseg deg delete den diff   |
  | dim dir doscmd dot edit else elseif ema emaword encode end endif endloop |
  | eof erase error eul eval even exist exp file1 file2 file3 find fix fn    |
  | for free freeze gcd gcolor get getenv glocate gosub goto gposx gprint    |
  | gsave gsize hankaku help hex if im inc inkey inp input input$ instr      |
  | instr2 int irnd isqrt jump key kill kro lcm lcoeff ldir left len line    |
  | list llist llocate load local locate log loop lower lprint lvlist lxref  |
  | mapx max melt member mid min modinv modmul modpow modsqrt modulus moeb   |
  | monic neg new next nop not num nxtprm odd on open or or{ out output pack |
  | paint pause peek peeks peekw pi point poke poly polyconv posx posy print |
  | prm prmdiv pset randomize re read reduce rem rename renum repeat res     |
  | restore return revive right rnd roll round run save school screen set    |
  | sft sgn sin sinh skip spc sqrt step stop str strinput swap system tab    |
  | tan then time time1000 to troff tron type until upper useema using val   |
  | varptr vchg version view vlist vxref wend while width window word xref   |
  | zenkaku                                                                  |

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

=== in graphics mode help does nothing (no key is awaited)
args: -q
--- input
screen
help "gcd"
print 1
--- output
OK 
OK 
OK 
 1 
OK 
