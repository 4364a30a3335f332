=== editing keys: overwrite, insert, delete, home; a cancelled line is not executed
args: -q --screen=40x10
--- input
abcdef\e[D\e[D\e[DX\e[2~YZ\e[3~\e[H>\x03\e[B
--- output
OK 
--- screen
OK
>abcXYZf

=== an empty line writes nothing
args: -q --screen=40x10
--- input

\x03\e[B
--- output
OK 
--- screen
OK

=== typed text wraps at the row end
args: -q --screen=40x10
--- input
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabcdef\x03\e[B
--- output
OK 
--- screen
OK
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bcdef

=== backspace in column 0 joins the row with the one above
args: -q --screen=40x10
--- input
abc\e[B\e[Hdef\e[H\x08\x03\e[B\e[B
--- output
OK 
--- screen
OK
abc                                    d
ef

=== double-byte characters: left and backspace remove them whole
args: -q --screen=40x10
--- input
あいう\e[D\x08え\x03\e[B
--- output
OK 
--- screen
OK
あえ

=== a function key types its text
args: -q --screen=40x10
--- input
\eOPx"\x03\e[B
--- output
OK 
--- screen
OK
load "x"

=== a line of more than five rows is refused and stays on the screen
args: -q --screen=40x10
--- input
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
--- output
OK 

一行の長さが制限を超えました 
--- screen
OK
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
x
一行の長さが制限を超えました
