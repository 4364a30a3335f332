=== block forms compared element by element with the same loops written with for
args: -q
--- input
10 dim a(4,5), b(4,5), c(29), s%(29), r(29), x#(2,3,4)
20 for i=0 to 4: for j=0 to 5: a(i,j) = (i*37+j*11)@23-11 + 3^(i*j): b(i,j) = a(i,j): next: next
30 for k=0 to 29: c(k) = (k*k)@17 - 8: s%(k) = k - 15: next
40 e = 0
50 block a(1..3, 2..4) += 5: for i=1 to 3: for j=2 to 4: b(i,j) = b(i,j) + 5: next: next: gosub 900
60 block a(*, 1) -= 2/3: for i=0 to 4: b(i,1) = b(i,1) - 2/3: next: gosub 900
70 block a(0..4, 0..5) *= block a(0..4, 0..5): for i=0 to 4: for j=0 to 5: b(i,j) = b(i,j) * b(i,j): next: next: gosub 900
80 block a(2, *) /= 7: for j=0 to 5: b(2,j) = b(2,j) / 7: next: gosub 900
90 block a(3..4, *) = block c(0..11): k=0: for i=3 to 4: for j=0 to 5: b(i,j) = c(k): k=k+1: next: next: gosub 900
100 block a(3..4, *) @= 5: for i=3 to 4: for j=0 to 5: b(i,j) = b(i,j) @ 5: next: next: gosub 900
110 block a(3..4, *) \= block s%(3..14): k=3: for i=3 to 4: for j=0 to 5: b(i,j) = b(i,j) \ s%(k): k=k+1: next: next: gosub 900
120 block a(4, *) //= block c(13..18): for j=0 to 5: b(4,j) = b(4,j) // c(13+j): next: gosub 900
130 block s%(*) += block s%(*): block r(*) = block s%(*): t = 0: for k=0 to 29: if r(k) <> 2*(k-15) then t = t+1
140 next: print "short"; t
150 neg block a(1..2, *): for i=1 to 2: for j=0 to 5: b(i,j) = -b(i,j): next: next: gosub 900
160 block x#(*, 1..2, 3) = 2^100: block x#(1, *, *) += block a(0..3, 0..4): t = 0
170 for i=0 to 2: for j=0 to 3: for k=0 to 4: v = 0: if j>=1 and j<=2 and k=3 then v = 2^100
180 if i=1 then v = v + a(j, k)
190 if x#(i,j,k) <> v then t = t+1
200 next: next: next: print "xlong"; t
210 print "errors"; e: end
900 for i=0 to 4: for j=0 to 5: if a(i,j) <> b(i,j) then e = e+1
910 next: next: return
run
--- output
OK 
short 0 
xlong 0 
errors 0 
OK 

=== fill, copy between shapes, count mismatch after the common elements
args: -q
--- input
dim a(3,3), b(10), c%(9)
block a(1..2, *) = 7
for i=0 to 3: for j=0 to 3: print a(i,j);: next: print: next
block b(0..3) = block a(1..2, 1..2)
for i=0 to 10: print b(i);: next: print
block b(0..4) = block a(0..1, 0..1)
for i=0 to 10: print b(i);: next: print
block c%(0..9) += 1
print c%(0); c%(9)
block c%(*) += 32767
print c%(0); c%(9)
block b(*) = 1.5
block c%(*) = 1.5
block c%(*) = block b(*)
block c%(0..2) = 3^20
block c%(0..2) = "ab"
block b(0) = "ab"
block c%(0) = block b(0)
print c%(0)
--- output
OK 
OK 
OK 
 0  0  0  0 
 7  7  7  7 
 7  7  7  7 
 0  0  0  0 
OK 
OK 
 7  7  7  7  0  0  0  0  0  0  0 
OK 
block の個数が違います 
 0  0  7  7  0  0  0  0  0  0  0 
OK 
OK 
 1  1 
OK 
数値が大き過ぎます 
 1  1 
OK 
OK 
短変数に小数は代入できません 
数値が大き過ぎます 
数値が大き過ぎます 
数値が大き過ぎます 
OK 
数値が大き過ぎます 
 1 
OK 

=== ranges: bad bounds, reversed ranges, missing separators, not an array
args: -q
--- input
dim a(3,3), b(10)
block a(5..2, 0) = 0
block a(0, 4) = 0
block a(1..0, *) = 0
block b(70000) = 0
block b(-1) = 0
block b(0, 1) = 0
block b(0), = 0
block b(0) ^= 2
block q(0) = 1
block x = 1
block b(*) + 1
block a(1; 2) = 0
--- output
OK 
OK 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
未定義変数、配列を参照しました 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
配列の添数が不適当です 

=== ranges: each range is checked against its bound as it is read, before the next one
args: -q
--- input
dim a(3,3), b(10)
block b(20, 1) = 0
block b(5..11, 1) = 0
block a(0..4, 1/0) = 0
block a(1/0, 0..4) = 0
block a(0..3, 0..3) = 1
print a(3,3)
--- output
OK 
OK 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
0 で除算をしました 
OK 
 1 
OK 

=== clr, neg and swap with block operands
args: -q
--- input
dim a(5), b(5), s%(5), t%(5)
for i=0 to 5: a(i) = i - 2: b(i) = 10*i: s%(i) = i: next
neg block a(*), b
for i=0 to 5: print a(i);: next: print
swap block a(0..2), block b(3..5)
for i=0 to 5: print a(i); b(i);: next: print
swap block s%(0..1), t%(4..5)
print s%(0); s%(1); t%(4); t%(5)
swap block a(*), s%(*)
swap block a(0..1), b(0..2)
print a(0); a(1); a(2); b(0); b(1); b(2)
clr block a(1..4), block s%(*), b
print a(0); a(1); a(4); a(5); s%(3)
neg block a(*), block b(*)
print a(0); a(5)
--- output
OK 
OK 
OK 
OK 
 2  1  0 -1 -2 -3 
OK 
OK 
 30  0  40  10  50  20 -1  2 -2  1 -3  0 
OK 
OK 
 0  0  0  1 
OK 
型が違っています 
block の個数が違います 
 0  10  50  30  40  20 
OK 
OK 
 0  0  0 -3  0 
OK 
OK 
 0  3 
OK 

=== a user function that runs a block statement inside a block expression
args: -q
--- input
10 dim a(3), b(3)
20 block a(*) = fn*f(2)
30 end
40 *f(x)
50 block b(*) = x
60 return(x)
run
block a(*) ^= 2
block a(*) = 4
print a(0)
--- output
OK 
block のネストはできません in 50 
プログラムあるいは入力した式にエラーがあります 
OK 
 4 
OK 
