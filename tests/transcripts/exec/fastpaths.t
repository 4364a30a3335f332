=== errors in assignments of small values stop at their line and leave the target as it was
args: -q
--- input
10 a% = 32767
20 a% = a% + 1
run
print a%
new
10 dim b%(10)
20 i = 11
30 b%(i) = 1
run
new
10 c%(1) = 1
run
new
10 dim d%(3) : i = 2
20 d%(i) = 40000
run
print d%(2)
new
10 word 2 : s = 4294967295
20 s = s + 1
run
print s
--- output
OK 
数値が大き過ぎます in 20 
 32767 
OK 
OK 
配列の添数が不適当です in 30 
OK 
未定義変数、配列を参照しました in 10 
OK 
数値が大き過ぎます in 20 
 0 
OK 
OK 
長変数のワード数は 2 (内部計算のワード数は 540)
数値が大き過ぎます in 20 
 4294967295 
OK 

=== loops over steps across word boundaries, conditions on array elements
args: -q
--- input
for i = 65537 to 65534 step -1 : print i; : next : print i
for i = -3 to 2 step 2 : print i; : next i : print i
for i = 4294967294 to 4294967297 : print i; : next : print i
for i% = -2 to 2 step 2 : print i%; : next : print i%
dim a%(5) : a%(3) = 7 : i = 0 : while a%(i) = 0 : i = i + 1 : wend : print i
i = 0 : while not a%(i) <> 0 : i = i + 1 : wend : print i
i = 5 : repeat : i = i - 1 : until a%(i) > 0 : print i
if a%(3) = 7 then print "yes" else print "no"
if a%(6) = 0 then print "in range"
if a%(3) > 7 then print "big" else if a%(3) < 7 then print "small" else print "equal"
--- output
OK 
 65537  65536  65535  65534  65533 
OK 
-3 -1  1  3 
OK 
 4294967294  4294967295  4294967296  4294967297  4294967298 
OK 
-2  0  2  4 
OK 
 3 
OK 
 3 
OK 
 3 
OK 
yes
OK 
配列の添数が不適当です 
equal
OK 

=== a small sieve, a while loop running past the bound of its array, a long comparison
args: -q
--- input
new
10 dim a%(100)
20 for i = 2 to 100 : a%(i) = 0 : next
30 c = 0
40 for i = 2 to 100
50 if a%(i) = 0 then c = c + 1 : if i < 10 then for j = i * i to 100 step i : a%(j) = 1 : next
60 next
70 print c; i; j
run
new
10 dim a%(3) : i = 0
20 while a%(i) = 0 : i = i + 1 : wend
run
print i
new
10 x = 2^64 : y = x - 1 : n = 0
20 while y < x : y = y + 1 : n = n + 1 : wend
30 if x = y then print n; "equal" else print "differ"
run
--- output
OK 
OK 
 25  101  105 
OK 
OK 
配列の添数が不適当です in 20 
 4 
OK 
OK 
 1 equal
OK 

=== if on an array element goes to the line reference after then or after else
args: -q
--- input
new
10 dim a%(2) : a%(1) = 5
20 if a%(1) = 0 then 100 else 200
100 print "zero" : end
200 print "nonzero"
210 if a%(2) = 0 then 300
220 print "not reached"
300 print "three hundred"
run
--- output
OK 
OK 
nonzero
three hundred
OK 

=== a short-array header changed by pokew: elements beyond the end of memory wrap as the general way wraps them
args: -q
--- input
dim a%(10) : a%(3) = 5 : p = varptr(a%(0))
defseg = p \ 65536 : o = p @ 65536 - 32 : pokew o + 4, 65535 : pokew o + 6, 65535
print a%((65535)) = a%((65535)), a%((3))
print a%(65535) = a%((65535))
x = a%(65535) : print x = a%((65535))
i = 65535 : a%(i) = 7 : print a%((65535)); a%(i)
if a%(i) = 7 then print "seven"
--- output
OK 
OK 
OK 
 1 	 0 
OK 
 1 
OK 
 1 
OK 
 7  7 
OK 
seven
OK 

=== a long-array header changed by pokew: block arithmetic on an element beyond the end of memory wraps its address
args: -q
--- input
dim b(10) : p = varptr(b(0)) : defseg = p \ 65536 : o = p @ 65536 - 32
pokew o + 4, 65535 : pokew o + 6, 65535
x = b(65535) : block b(65535) += 1 : print b(65535) - x
block b(65535) -= block b(65535) : print b(65535)
--- output
OK 
OK 
OK 
 1 
OK 
 0 
OK 

=== long and extra-long array elements: the capacity of the element kind
args: -q
--- input
new
10 word 2 : dim a(3), c#(3) : i = 2
20 a(i) = 4294967295 : c#(i) = a(i) + 1 : print a(i); c#(i)
30 a(i) = a(i) + 1
run
print a(2); c#(2)
--- output
OK 
OK 
長変数のワード数は 2 (内部計算のワード数は 540)
 4294967295  4294967296 
数値が大き過ぎます in 30 
 4294967295  4294967296 
OK 
