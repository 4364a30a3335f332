=== characters outside code page 932 are one geta mark each, as at the terminal
args: -q
--- input
print len("😀"),"😀é漢"
print len("\xff\x80x")
--- output
OK 
 2 	〓〓漢
OK 
 5 
OK 

=== escape sequences of several terminals; unknown ones are dropped whole
args: -q --screen=40x10
--- input
abcdef\e[1~X\e[4~Y\e[7~\e[1;5CZ\e[99~\e[1;3A\e]0;t\x07\e[<0;1;1M!\x03\e[B
--- output
OK 
--- screen
OK
XbcdefYZ!

=== F12 (Print Screen) is no key of the line editor; F11 is End
args: -q --screen=40x10
--- input
abc\e[1~\e[24~X\e[23~Y\x03\e[B
--- output
OK 
--- screen
OK
XbcY
