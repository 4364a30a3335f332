=== utility, logical list, bit, packed and random functions
args: -q
--- input
print abs(3 + 4#i), abs(0 + 2#i), sgn(-1//3)
print int(-2.5), fix(-2.5), ceil(2.5), round(2.5), round(-2.5), round(5//2), round(-7//3)
print max(1, 1.0), min(3, 1//2, 0.75)
print max(#i, 1)
print and{1, 0, 1/0}, or{0, 2}, and{1, and{2, 3}, 4}
print sft(1, 16), sft(-5, -1), sft(1.0, -1)
print bit(70000, 5), bitset(0, 0), bitreset(100, 1), bitreverse(16, 0), bitcount(255)
print pack(), pack(1, pack(2, 3))
print irnd, irnd
randomize 0
print irnd, rnd
randomize 1
print irnd
randomize -1
--- output
OK 
 5.0 	 2 	-1 
OK 
-3 	-2 	 3 	 3 	-3 	 3 	-2 
OK 
 1 	 1//2 
OK 
パラメータが不適当です 
 0 	 1 	 1 
OK 
 65536 	-2 	 0.5 
OK 
 0 	 1 	 1 	 65536 	 8 
OK 
()	( 1 ,( 2 , 3 ))
OK 
 27992 	 27605 
OK 
OK 
 0 	 0 
OK 
OK 
 15089 
OK 
パラメータが不適当です 
