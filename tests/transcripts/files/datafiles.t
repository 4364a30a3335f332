=== a binary data file holds every type exactly
args: -q
--- input
open "D" for output as #1
a = 2^1000+1: b = -12345678901234567890//7: c = -1.25: d = 3-4.5#i: e = -1//3+2#i
print #1, a; b, c; d; e
print #1, "abc"; ""; "x"; pack(1, "s", -2.5); _X^3-2*_X+1; 0; -7
close
open "D" for input as #1
input #1, x1, x2; x3, x4, x5
input #1, y1, y2, y3, y4, y5, y6, y7
print x1 = a, x2 = b, x3 = c, x4 = d, x5 = e
print y1 = "abc", y2 = "", len(y2), y3 = "x", y5, y6, y7
print y4
print eof(1)
input #1, z
print eof(2)
--- output
OK 
OK 
OK 
OK 
OK 
OK 
OK 
OK 
OK 
 1 	 1 	 1 	 1 	 1 
OK 
 1 	 1 	 0 	 1 	 X^3 - 2*X + 1 	 0 	-7 
OK 
( 1 ,s,-2.5 )
OK 
 1 
OK 
データがもうありません 
パラメータが不適当です 

=== reals are rescaled to the current point, the parts of a complex value too
args: -q
--- input
open "R" for output as #1
x = 1/3: print #1, x; x+x*#i; 2*#i; 1/2^60; 1.5; -2.5*#i+1/2^60; 1/2^60*#i+3
close
point 6
open "R" for input as #1
input #1, a, b, c, d, e, f, g
print a: print b: print c: print d: print e: print f: print g
close
point 2
open "R" for input as #1
input #1, a, b, c, d, e, f, g
print a: print b: print c: print d: print e: print f: print g
--- output
OK 
OK 
OK 
OK 
小数部のワード数は 6 (10進での表示桁数は 28)
OK 
OK 
OK 
 0.3333333333333333333152632971 
 0.3333333333333333333152632971+0.3333333333333333333152632971#i 
 0+2#i 
 0.0000000000000000008673617379 
 1.5 
 0.0000000000000000008673617379-2.5#i 
 3+0.0000000000000000008673617379#i 
OK 
OK 
小数部のワード数は 2 (10進での表示桁数は 9)
OK 
OK 
OK 
 0.333333333 
 0.333333333+0.333333333#i 
 0+2#i 
 0 
 1.5 
 0-2.5#i 
 3 
OK 

=== open for output, create and append
args: -q
--- input
open "D" for output as #1
print #1, 1
open "D" for output as #2
open "D" for output as #1
open "D" for create as #1
print #1, 2
close #1
open "D" for append as #3
print #3, 3
close #3
open "D" for input as #1
input #1, a, b
print a; b; eof(1)
open "D" for input as #1: open "D" for input as #1
open "E" for input as #2
close
open "D" for input as #2
input #2, a: print a
--- output
OK 
OK 
OK 
そのファイルは既にあります 
そのファイルは既にあります 
OK 
OK 
OK 
OK 
OK 
OK 
OK 
OK 
 2  3  1 
OK 
既にオープンされたファイル番号です 
ファイルがありません 
OK 
OK 
 2 
OK 

=== a hand-built binary file reads back; the written header bytes are as laid out
args: -q
--- file H.TQD
QS\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x01\x00\x05\x00\x05\x40\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00\x01\x08ab
--- input
open "H" for input as #1
input #1, a, b, c: print a; b; c; eof(1)
restore #1: input #1, a: print a; eof(1)
open "D" for output as #2: print #2, 5, "ab": close
rename "D.TQD" to "D.BIN"
open "D.BIN" for input as #1: input #1, s: close
for i = 1 to len(s): print asc(mid(s, i, 1)); : next: print
--- output
OK 
OK 
 5  1.5 ab 1 
OK 
 5  0 
OK 
OK 
OK 
OK 
 81  83  0  0  0  0  0  0  4  0  0  0  0  0  0  0  1  0  5  0  1  8  97  98 
OK 

=== damaged binary files give their messages
args: -q
--- file BAD.TQD
XS\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00
--- file BIG.TQD
QS\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x1d\x02
--- file SHORT.TQD
QS\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x03\x00\x01\x00
--- file CPX.TQD
QS\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x03\x20\x01\x00\x01\x00\x00\x00
--- file RAT.TQD
QS\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x04\x10\x01\x00\x03\x00\x01\x80\x05\x00
--- file P0.TQD
QS\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00
--- file TINY.TQD
QS\x00
--- input
open "BAD" for input as #1
open "BIG" for input as #1: input #1, a
open "SHORT" for input as #1: input #1, a
open "CPX" for input as #1: input #1, a
open "RAT" for input as #1: input #1, a
open "P0" for input as #1
open "TINY" for input as #1
print a
--- output
OK 
ファイルの型が違います 
異常なデータを読み込みました 
データがもうありません 
異常なデータを読み込みました 
異常なデータを読み込みました 
ファイルの型が違います 
ファイルの型が違います 
 0 
OK 

=== text data files: lines with their carriage return and line feed
args: -q
--- file IN.TXT
first line\x0d
a\x0db\x0d
last\x0d
--- input
open "T.TXT" for output as #2
print #2, 1; 2
print #2, "hello";
print #2, using(5, 2), 3.14159, "x"
close
open "T.TXT" for input as #2
input #2, a, b; c: print len(a); len(b); len(c)
print a; b; c;
print eof(2)
input #2, a: print len(a); eof(2)
close
open "IN.TXT" for input as #3
input #3, a, b, c: print len(a); len(b); len(c); eof(3)
print asc(mid(b, 2, 1)); left(a, 5)
open "T.TXT" for append as #4: print #4, "z": close
open "T.TXT" for input as #1: input #1, a, b, c: print c;
--- output
OK 
OK 
OK 
OK 
OK 
OK 
OK 
 8  17  0 
OK 
 1  2 
hello    3.14	x
OK 
 1 
OK 
 0  1 
OK 
OK 
OK 
 12  5  6  1 
OK 
 13 first
OK 
OK 
z
OK 

=== file numbers and modes are checked
args: -q
--- input
open "D" for output as #1: input #1, a
open "D" for create as #1: print #1, 1: close: open "D" for input as #1: print #1, 2
print #11, 1
print #2, 1
print eof(0)
print eof(3)
close #11
close #1, file2, #5
open "D" for input as #11
open "D" as #1
open "D" for input as #0
open "" for input as #1
n = 1: open "D" for input as #1: print #n - 1 + 1, 3
input #1, a: print a
--- output
OK 
オープンしていません 
オープンしていません 
パラメータが不適当です 
オープンしていません 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
オープンしていません 
オープンしていません 

=== appending to a binary file of another point warns; a line end split over pieces
args: -q
--- file L.TXT
0123456789012345678901234567890\x0d
x\x0d
--- input
open "P" for output as #1: print #1, 1: close
point 6
open "P" for append as #1: print #1, 2: close
open "P" for input as #1: input #1, a, b: print a; b
open "L.TXT" for input as #2: input #2, a, b: print len(a); len(b); eof(2)
--- output
OK 
OK 
小数部のワード数は 6 (10進での表示桁数は 28)
OK 
警告：POINT が違っています！
OK 
 1  2 
OK 
 33  3  1 
OK 

=== a function that prints to another text file while print # writes: both files get their text
args: -q
--- input
10 open "A.TXT" for output as #2: open "B.TXT" for output as #3
20 print #2, "x"; fn*f(1); "y"
30 close: end
40 def fn*f(v)
50 print #3, "inner"; v
60 = v + 1
run
open "A.TXT" for input as #1: input #1, a: close: print a;
open "B.TXT" for input as #1: input #1, a: close: print a;
--- output
OK 
OK 
x 2 y
OK 
inner 1 
OK 

=== a program that ends inside a function called from print # leaves the prompt on the screen, and close ends that destination
args: -q
--- input
10 open "A.TXT" for output as #2
20 print #2, "x"; fn*f(1)
30 end
40 def fn*f(v)
50 v = v + 1
run
print 4
close
print 5
--- output
OK 
OK 
 4 
OK 
OK 
 5 
OK 
