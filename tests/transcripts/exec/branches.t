=== for loops: counts fixed at the start, zero passes, steps, variable after the loop
args: -q
--- input
for i = 1 to 3 : print i; : next : print i
for i = 3 to 1 : print "never" : next : print "after"
for i = 3 to 1 step -1 : print i; : next
for i = 1 to 10 : i = 100 : next : print i
for i%=1 to 4 step 2 : print i%; : next i%
for i = 1 to 5 step 0 : next
for i% = 1.5 to 3 : next
next
for i = 1 to 2 : next j
for i = 1 to 2 : for j = 1 to 2 : print i*10+j; : next j : next i
for i%=32766 to 32768 : next
--- output
OK 
 1  2  3  4 
OK 
after
OK 
 3  2  1 
OK 
 101 
OK 
 1  3 
OK 
パラメータが不適当です 
短変数に小数は代入できません 
対応する for(next) がありません 
next の変数が違っています 
 11  12  21  22 
OK 
数値が大き過ぎます 

=== a 31st nested for fails
args: -q
--- input
10 n = 0
20 for a = 1 to 2
30 n = n + 1 : if n < 31 then 20
40 print n
run
--- output
OK 
制御構造の対応がおかしいか複雑過ぎます in 20 

=== if, then, else, elseif, endif and blocks continued on lines beginning with ':'
args: -q
--- input
if 0 then print 1 else print 2
if not 0 then print 1
if 1 then print 1 else print 2
x = 2 : if x = 1 then print "one" elseif x = 2 then print "two" else print "other"
x = 5 : if x = 1 then print "one" elseif x = 2 then print "two" else print "other"
10 x = 0
20 if x then print "a"
30 : print "b"
40 print "c"
run
10 x = 1
run
10 if x then 100 else 200
20 end
100 print "hundred" : end
200 print "two hundred" : end
x = 1 : goto 10
x = 0 : goto 10
--- output
OK 
 2 
OK 
 1 
OK 
 1 
OK 
two
OK 
other
OK 
c
OK 
a
b
c
OK 
hundred
OK 
two hundred
OK 

=== while, repeat, loop, jump and their unmatched forms
args: -q
--- input
a = 0 : while a < 3 : print a; : a = a + 1 : wend : print "done"
a = 5 : while a < 3 : print a : wend : print "skipped"
repeat : a = a - 1 : until a = 0 : print a
10 a = 0
20 loop
30 a = a + 1 : if a > 3 then jump
40 endloop
50 ** : print a
run
new
wend
until 0
jump : print "x"
while 1 : print 1
endloop
--- output
OK 
 0  1  2 done
OK 
skipped
OK 
 0 
OK 
 4 
OK 
OK 
対応する while(wend) がありません 
対応する repeat(until) がありません 
対応する mark がありません 
対応する while(wend) がありません 
対応する loop(endloop) がありません 

=== goto to a missing line fails when executed and works once the line exists
args: -q
--- input
10 goto 500
run
500 print "here"
run
--- output
OK 
存在しない行番号(ラベル)を指定しました in 10 
here
OK 

=== a program of comment lines runs to its end in one step
args: -q
--- input
10 rem one
20 ' two
30 rem three
run
10 print 1 : : print 2
20 data 1, 2 : print 3
30 *label
run
--- output
OK 
OK 
 1 
 2 
OK 
