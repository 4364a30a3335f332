Program files in the test's own directory (drive C:): save, asave, load, append, the overwrite question, the chooser, free.

=== save, load and asave round trip
args: -q
--- input
10 *top: a = 3.05
20 print a; "漢字"
30 goto *top
save "prog"
asave "text"
new
load "prog"
list
new
load "text.tq"
list
--- output
OK 
OK 
OK 
OK 
OK 
   10   *Top:A=3.05
   20   print A;"漢字"
   30   goto *Top
OK 
OK 
OK 
   10   *Top:A=3.05
   20   print A;"漢字"
   30   goto *Top
OK 

=== save needs a program and a program extension
args: -q
--- input
save "a"
10 print
save "a.bas"
save "a", "b"
save 12
save "a", "a"
load "a"
list
--- output
OK 
save するプログラムがありません 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
OK 
OK 
   10   print
OK 

=== the overwrite question
args: -q
--- input
10 print 1
save "a"
save "a"
xn
save "a"
y
new
load "a"
list
--- output
OK 
OK 
書き換えますか?(Y/N)   N
中止しました。
OK 
書き換えますか?(Y/N)   Y
OK 
OK 
OK 
   10   print 1
OK 

=== loading a missing file when there is no program file
args: -q
--- input
10 print 1
load "nothing"
list
append "nothing"
list
--- output
OK 
ファイルがありません 
   10   print 1
OK 
ファイルがありません 
   10   print 1
OK 

=== append renumbers after the last line
args: -q
--- input
10 print 1
20 goto 10
asave "part"
500 end
append "part"
list
append "part"
list
--- output
OK 
OK 
OK 
   10   print 1
   20   goto 10
  500   end
 1500   print 1
 1510   goto 1500
OK 
OK 
   10   print 1
   20   goto 10
  500   end
 1500   print 1
 1510   goto 1500
 2510   print 1
 2520   goto 2510
OK 

=== the chooser picks a file with the arrow keys
args: -q
--- input
10 print "one"
save "one"
20 print "two"
save "two"
new
load
\e[C\e[D\e[C
list
--- output
OK 
OK 
OK 
OK 
ONE          1 TWO          1 <RET>：選択	<ESC>：中止	<SPACE>：内容表示
load "TWO.TQ"
OK 
   10   print "one"
   20   print "two"
OK 
--- screen
load "TWO.TQ"
OK
list
   10   print "one"
   20   print "two"
OK

=== Esc leaves the chooser and the old program
args: -q
--- input
10 print "one"
save "one"
20 print 2
load
\e
list
--- output
OK 
OK 
ONE          1 <RET>：選択	<ESC>：中止	<SPACE>：内容表示
OK 
   10   print "one"
   20   print 2
OK 

=== free reports the stack and text space; dir needs a string
args: -q
--- input
free
10 print
free
dir 5
dir = 5
--- output
OK 
未使用スタック領域 ＝ 256 ワード
未使用テキスト領域 ＝ 39655 バイト
OK 
未使用スタック領域 ＝ 256 ワード
未使用テキスト領域 ＝ 39648 バイト
OK 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 

