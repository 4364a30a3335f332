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
