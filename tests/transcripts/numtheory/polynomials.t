=== polynomial operators, the modulus and the polynomial functions
args: -q
--- input
print (_X + 1)^2, (_X^2 - 1) \ (_X - 1), res
print (_X^2 + 1) @ (2*_X)
modulus = 7
print (3*_X + 5) + (4*_X + 2), (_X + 1) / 3, modulus
a = _X + 1
modulus = 11
print a + _X
modulus = 6
modulus
modulus = 0
print diff(_X^3 + 2*_X), monic(2*_X + 1), val(_X^2 + 1, _X + 1)
print gcd(_X^2 - 1, _X^2 + 2*_X + 1), modpow(_X, 5, _X^2 + 1)
print modmul(3*_X + 4, 5*_X + 6, 7), deg(0), coeff(0, 3), poly(1, 2, 0)
--- output
OK 
 X^2 + 2*X + 1 	 X + 1 	 0 
OK 
 1 
OK 
OK 
 0 	 5*X + 5 	 7 
OK 
OK 
OK 
modulus が違います 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
OK 
 3*X^2 + 2 	 X + 1//2 	 X^2 + 2*X + 2 
OK 
 -2*X - 2 	 X 
OK 
 X^2 + 3*X + 3 	-1 	 0 	 2*X + 1 
OK 

=== a divisor of higher degree: quotient 0, the dividend as remainder and in res
args: -q
--- input
print (_X + 1) \ (_X^2 + 1), res
print (_X + 1) @ (_X^2 + 1), res
a = 3*_X - 2 : print a \ (_X^3), res, a
modulus = 5
print (_X + 1) \ (_X^2 + 1), res
--- output
OK 
 0 	 X + 1 
OK 
 X + 1 	 X + 1 
OK 
 0 	 3*X - 2 	 3*X - 2 
OK 
OK 
 0 	 X + 1 
OK 
