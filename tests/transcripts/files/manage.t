=== kill, rename and exist(
args: -q
--- file X.TQ
10 print 1
--- file X.TQD
d
--- file Y.TXT
y
--- input
print exist("X.TQ"); exist("x.tqd"); exist("*.TQ"); exist("?.T*"); exist("X"); exist("Z*")
kill "X+"
print exist("X.TQD"); exist("X.TQ")
kill "X"
print exist("X.*")
kill "X"
rename "Y.TXT" to "Z.TXT"
print exist("Y.TXT"); exist("Z.TXT")
rename "Y.TXT" to "W.TXT"
open "W.TXT" for output as #1: close
rename "Z.TXT" to "W.TXT"
rename "Z.TXT" to "Q"
print exist("Q.TQ")
print exist("")
10 kill "none": print "went on"
run
--- output
OK 
 1  1  1  1  0  0 
OK 
OK 
 0  1 
OK 
OK 
 0 
OK 
ファイルがありません 
OK 
 0  1 
OK 
ファイルがありません 
OK 
そのファイルは既にあります 
OK 
 1 
OK 
プログラムあるいは入力した式にエラーがあります 
went on
OK 

=== set: the read-only attribute
args: -q
--- file R.TXT
r
--- input
set "R.TXT", "P"
open "R.TXT" for append as #1
set "R.TXT", ""
open "R.TXT" for append as #1: print #1, "more": close
set "R.TXT", "x"
set "R.TXT" "P"
set "NONE.TXT", "p"
open "R.TXT" for input as #1: input #1, a, b: print a; b;
--- output
OK 
OK 
オープン出来ません 
OK 
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
ファイルがありません 
r
more
OK 

=== names stay inside the drive directory
args: -q
--- input
open "..\..\..\OUT.TXT" for output as #1: print #1, "a": close
print exist("OUT.TXT")
open "\etc\passwd" for input as #1
open "/etc/passwd" for input as #1
print exist("..\*.*")
--- output
OK 
OK 
 1 
OK 
ファイルがありません 
ファイルがありません 
 1 
OK 

=== input = takes the answers from a file
args: -q
--- file ANS.TXT
1+2, 3*4\x0d
  text line
5\x0d
--- input
input = "ANS.TXT"
input a, b: strinput s: input c: print a; b; s; c
input d
input =
input e
7
print e
input = "NONE.TXT"
--- output
OK 
OK 
 3  12   text line 5 
OK 
データがもうありません 
OK 
? 
OK 
 7 
OK 
ファイルがありません 

=== rename without a name offers the files and puts the chosen one on the line
args: -q
--- file A.TXT
a
--- input
rename
\x0dB.TXT"
print exist("B.TXT"); exist("A.TXT")
rename ""
\e
--- output
OK 
A.TXT          <RET>：選択	<ESC>：中止
rename "A.TXT" to "
OK 
 1  0 
OK 
B.TXT          <RET>：選択	<ESC>：中止
OK 

=== new and delete close the redirections: output and answers come from the screen again
args: -q
--- file ANS.TXT
5\x0d
6\x0d
--- input
print = "OUT.TXT"
print 1
new
print 2
input = "ANS.TXT"
10 print 3
delete 10
input a
8
print a
--- output
OK 
OK 
OK 
OK 
 2 
OK 
OK 
OK 
? 
OK 
 8 
OK 
