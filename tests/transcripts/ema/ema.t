=== element sizes: word 540 gives 511 words, emaword 7 gives 7
args: -q
--- input
useema
emaword 540
emaword 7
emaword 1
emaword 0
emaword 541
emaword -3
word 20
emaword *
dim ema(2)
ema(1) = 2^300
emaword
print ema(1)
--- output
OK 
OK 
ＥＭＡ配列の要素のワード数は 511
OK 
ＥＭＡ配列の要素のワード数は 7
OK 
ＥＭＡ配列の要素のワード数は 1
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
長変数のワード数は 20 (内部計算のワード数は 540)
OK 
OK 
OK 
OK 
OK 
未定義変数、配列を参照しました 

=== declaration, element access, bounds and too long values
args: -q
--- input
emaword 7
dim ema(3; 9, 9)
ema(3; 9, 9) = 1
print ema(3; 9, 9); ema(3; 0, 0)
print ema(3; 10, 0)
print ema(3; 0, 10)
ema(3; 1, 2) = 10^33
ema(3; 1, 2) = 10^34
ema(3; 1, 2) += 2
print ema(3; 1, 2)
ema(3; 1, 2) -= 10^33 : print ema(3; 1, 2)
ema(3; 0, 1) = "abc" : ema(3; 0, 2) = 2/3 : ema(3; 0, 3) = 1.5 : print ema(3; 0, 1); ema(3; 0, 2); ema(3; 0, 3)
dim ema(3; 1)
dim ema(16; 1)
dim ema(-1; 1)
dim ema(4; 70000)
dim ema(5; 9), ema(6; 9, 9)
print ema(5; 9, 0)
print ema(7; 0)
print ema(16; 0)
print ema(5; 10)
print ema(5; 0
dim ema(3)
ema(0) = 5: print ema(0) + ema(0; 0)
--- output
OK 
ＥＭＡ配列の要素のワード数は 7
OK 
OK 
OK 
 1  0 
OK 
パラメータが不適当です 
パラメータが不適当です 
OK 
数値が大き過ぎます 
OK 
 1000000000000000000000000000000002 
OK 
 2 
OK 
abc 0.6666666666666666666  1.5 
OK 
同じ配列を宣言しました 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
OK 
パラメータが不適当です 
未定義変数、配列を参照しました 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
OK 
 10 
OK 

=== element access: the array is checked as soon as its number is known
args: -q
--- input
dim ema(2; 9)
print ema(5; -1)
print ema(5; 1/0)
print ema(5; 0
print ema(-1)
print ema(2; -1)
print ema(2; 1/0)
print ema(2; 0
--- output
OK 
OK 
未定義変数、配列を参照しました 
未定義変数、配列を参照しました 
未定義変数、配列を参照しました 
未定義変数、配列を参照しました 
パラメータが不適当です 
0 で除算をしました 
プログラムあるいは入力した式にエラーがあります 

=== statements on elements: inc, dec, clr, neg, swap, read and input
args: -q
--- input
10 emaword 3
20 dim ema(1; 5)
30 inc ema(1; 0), ema(1; 0) : dec ema(1; 1) : neg ema(1; 0)
40 print ema(1; 0); ema(1; 1)
50 swap ema(1; 0), ema(1; 1) : print ema(1; 0); ema(1; 1)
60 read ema(1; 2), ema(1; 3) : data 77, 2^40
70 print ema(1; 2); ema(1; 3)
80 input "n"; ema(1; 4), x
90 print ema(1; 4) + x
100 clr ema(1; 0), ema(1; 2) : print ema(1; 0); ema(1; 2)
110 ema(1; 5) = 2^47 : inc ema(1; 5)
120 ema(1; 5) = 2^48 - 1 : inc ema(1; 5)
130 print ema(1; 5)
run
5, 6
print ema(1; 5)
ema(1; 5) = "s" : inc ema(1; 5)
--- output
OK 
ＥＭＡ配列の要素のワード数は 3
-2 -1 
-1 -2 
 77  1099511627776 
n? 
 11 
 0  0 
数値が大き過ぎます in 120 
 281474976710655 
OK 
パラメータが不適当です 

=== blocks: count mismatch before any element, operators, clr, neg, swap
args: -q
--- input
dim ema(1; 9, 9), ema(2; 9)
block ema(1; 0..1, *) = block ema(2; *)
print ema(1; 0, 0); ema(2; 0)
block ema(2; *) += 1
print ema(2; 0); ema(2; 9)
block ema(2; 3..1) = 0
block ema(1; 0..1, *) = 7
block ema(2; *) = block ema(1; 1, 0..9)
block ema(2; 0..4) *= block ema(2; 5..9)
print ema(2; 0); ema(2; 4); ema(2; 5)
block ema(1; 0, *) //= 3
print ema(1; 0, 9); ema(1; 1, 0)
neg block ema(2; 0..1), block ema(1; 1, 1..2)
print ema(2; 0); ema(2; 2); ema(1; 1, 1); ema(1; 1, 3)
clr block ema(2; 1..2), ema(2; 9)
print ema(2; 0); ema(2; 1); ema(2; 2); ema(2; 9)
swap block ema(2; 0..1), block ema(1; 5, 4..5)
print ema(2; 0); ema(2; 1); ema(1; 5, 4)
swap block ema(2; *), ema(1; *, 0)
block ema(2; *, 0) = 3
print ema(2; 5)
block ema(2; *, 1) = 3
block ema(3; *) = 0
block ema(1; 0..10, *) = 0
block ema(2; *) ^= 2
block ema(2; *) = block a(*)
block ema(2; * = 0
--- output
OK 
OK 
block の個数が違います 
 0  0 
OK 
OK 
 1  1 
OK 
配列の添数が不適当です 
OK 
OK 
OK 
 49  49  7 
OK 
OK 
 7//3  7 
OK 
OK 
-49  49 -7  7 
OK 
OK 
-49  0  0  0 
OK 
OK 
 0  0 -49 
OK 
OK 
OK 
 3 
OK 
配列の添数が不適当です 
未定義変数、配列を参照しました 
配列の添数が不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== block designators: the array is checked first, then each range as it is read, then the ")"
args: -q
--- input
dim ema(2; 9)
block ema(5; -1) = 0
block ema(5; 0 = 0
block ema(-1) = 0
block ema(2; 0..20
block ema(2; 0..20, 1/0) = 0
block ema(2; 1/0) = 0
block ema(2; 0..9 = 0
--- output
OK 
OK 
未定義変数、配列を参照しました 
未定義変数、配列を参照しました 
未定義変数、配列を参照しました 
配列の添数が不適当です 
配列の添数が不適当です 
0 で除算をしました 
プログラムあるいは入力した式にエラーがあります 

=== arrays declared one after the other; alternating accesses 64 KB apart
args: -q
--- input
emaword 15
dim ema(1; 2047), ema(2; 2047)
ema(1; 5) = 11: ema(2; 5) = 22: ema(1; 2047) = 33: ema(2; 0) = 44
for k=1 to 3: print ema(1; 5); ema(2; 5);: next: print ema(1; 2047); ema(2; 0)
block ema(2; *) = block ema(1; *)
print ema(2; 5); ema(2; 2047)
--- output
OK 
ＥＭＡ配列の要素のワード数は 15
OK 
OK 
OK 
 11  22  11  22  11  22  33  44 
OK 
OK 
 11  33 
OK 

=== 100,000 elements of 16 words written and read back across many windows
args: -q
--- input
emaword 15
10 dim ema(0; 999, 99)
20 for i=0 to 999: for j=0 to 99: ema(i, j) = 2^230 + i*100 + j: next: next
30 e = 0
40 for i=999 to 0 step -1: for j=0 to 99: if ema(i, j) <> 2^230 + i*100 + j then e = e + 1
50 next: next
60 print "errors"; e
70 ema(0, 0) = 2^240
run
--- output
OK 
ＥＭＡ配列の要素のワード数は 15
OK 
errors 0 
数値が大き過ぎます in 70 

=== store limits: 2048 blocks of 64 KB, the allocation the driver can give
args: -q
env: TELVAR_EMS=4
--- input
emaword 540
dim ema(0; 65535, 2)
dim ema(1; 65535, 1)
dim ema(2; 4095)
dim ema(3; 0)
print ema(2; 4095); ema(3; 0)
--- output
OK 
ＥＭＡ配列の要素のワード数は 511
OK 
ema の領域が一杯／異常です 
ema の領域が一杯／異常です 
OK 
ema の領域が一杯／異常です 
 0 
未定義変数、配列を参照しました 

=== no driver: the message, and the statement ends at the prompt
args: -q
env: TELVAR_EMS=0
--- input
print 1: useema: print 2
emaword 7
dim ema(1)
print ema(0)
block ema(*) = 1
10 print 3: dim ema(5): print 4
run
--- output
OK 
 1 
ＥＭＳドライバがありません。
OK 
ＥＭＳドライバがありません。
OK 
ＥＭＳドライバがありません。
OK 
未定義変数、配列を参照しました 
未定義変数、配列を参照しました 
 3 
ＥＭＳドライバがありません。
OK 
