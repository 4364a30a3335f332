=== a typed line that fails reports the message and a space, no line number, no OK
args: -q
--- input
to 5
--- output
OK 
プログラムあるいは入力した式にエラーがあります 

=== a bad line number fails when the line is entered
args: -q
--- input
0 print 1
10 goto 0
70000 print
--- output
OK 
使えない行番号です 
使えない行番号です 
使えない行番号です 

=== numbered lines, comments, empty statements and data lines
args: -q
--- input
10 print 1
20 rem a comment
: : :
rem
data 1, 2 : print 3
--- output
OK 
OK 
OK 
OK 

=== a direct line of exactly 396 token bytes runs; one byte more is refused
args: -q
--- input
rem xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
rem xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
--- output
OK 
OK 
一行の長さが制限を超えました 

=== duplicate labels are reported by the next command, not when typed
args: -q
--- input
10 *abc
20 *ABC : rem
rem
rem
20 rem
rem
--- output
OK 
既に定義したラベルです 
既に定義したラベルです 
OK 

=== system ends the interpreter
args: -q
--- input
system
rem not read
--- output
OK 

=== the command tail is the first command
args: -q rem hello
--- input
rem
--- output
OK 
OK 
