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

=== the window while the key is awaited; help alone lists the keywords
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
  | print lprint input strinput open close eof file1 kill set rename exist   |
  | doscmd help freeze melt save load run list new for while repeat if goto  |
  | gosub point word modpow gcd isqrt nxtprm len mid cls locate system       |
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
