=== number-theory functions, their limits and errors
args: -q
--- input
print gcd(12, 18), gcd(-12, 18, 8), lcm(-4, 6), lcm(0, 5)
print gcd(12)
print isqrt(17), res
print prm(0), prm(12251), nxtprm(65521), nxtprm(2^32)
print prm(12252)
print prmdiv(91), moeb(30), eul(12), kro(5, 2)
print kro(3, 2)
print modpow(-2, 3, 7), modinv(3, 7), modinv(2, 4), modsqrt(2, 7)
print modsqrt(3, 7)
print !(20), factorial(0), combi(10, 3)
print combi(65535, 2000)
print odd(-3), even(0)
print modpow(2, 3)
--- output
OK 
 6 	 2 	-12 	 0 
OK 
プログラムあるいは入力した式にエラーがあります 
 4 	 1 
OK 
 1 	 131071 	 65537 	 0 
OK 
パラメータが不適当です 
 7 	-1 	 4 	-1 
OK 
パラメータが不適当です 
 6 	 5 	 0 	 4 
OK 
パラメータが不適当です 
 2432902008176640000 	 1 	 120 
OK 
数値が大き過ぎます 
 1 	 1 
OK 
プログラムあるいは入力した式にエラーがあります 

=== eul(, moeb( and prmdiv( across one word, two words and the argument checks
args: -q
--- input
print eul(1), eul(2), eul(3481), eul(3599), eul(65535), eul(65536), eul(65537)
print eul(3^20), eul(2^31), eul(4292870399), eul(2^32-1)
print moeb(1), moeb(3481), moeb(3599), moeb(65535), moeb(65536), moeb(4292870399)
print prmdiv(3599), prmdiv(65536), prmdiv(4292870399), prmdiv(2^32-5)
s=0:for i=1 to 1000:s=s+eul(i)+moeb(i):next:print s
print eul(0)
print eul(-1)
print eul(2^32)
print eul(6.0)
print eul(1/2)
print moeb(-6)
print moeb(2^32)
--- output
OK 
 1 	 1 	 3422 	 3480 	 32768 	 32768 	 65536 
OK 
 2324522934 	 1073741824 	 4292739360 	 2147483648 
OK 
 1 	 0 	 1 	 1 	 0 	 1 
OK 
 59 	 2 	 65519 	 4294967291 
OK 
 304194 
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
