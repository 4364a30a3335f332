=== and{ and or{ stop at the deciding expression; lists go on over ':' lines
args: -q
--- input
print and{1, 0, 1/0}, or{0, 2}, and{1, 2}, or{0, 0}
10 x = or{0,
20 : 0, 3} : y = and{1, and{1, 0}, 1/0}
30 print x; y
run
run
--- output
OK 
 0 	 1 	 1 	 0 
OK 
 1  0 
OK 
 1  0 
OK 

=== find( in sorted arrays, ascending and descending, short and long
args: -q
--- input
dim a(10) : for i = 0 to 10 : a(i) = i*3 : next
print find(9, a(0), 11), find(10, a(0), 11), find(0, a(0), 0), find(9, a(2), 3)
dim b%(5) : b%(0)=9 : b%(1)=7 : b%(2)=7 : b%(3)=2 : b%(4)=-4 : b%(5)=-8
print find(7, b%(0), 6), find(-8, b%(0), 6), find(3, b%(0), 6), find(1.5, b%(0), 6)
print find(1, a(0), 32768)
print find(1, a(5), 7)
print find(1, x, 2)
--- output
OK 
OK 
 3 	-32767 	-32767 	 1 
OK 
OK 
 1 	 5 	-32767 	-32767 
OK 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 

=== coeff( on the left of "=" builds and trims polynomials
args: -q
--- input
p = 0 : coeff(p, 2) = 5 : print p
coeff(p, 0) = 1 : print p
coeff(p, 2) = 0 : print p
coeff(p, 1) = "x"
q = 3 : coeff(q, 1) = 1
modulus = 7 : m = 0 : coeff(m, 1) = 10 : print m
coeff(m, 0) = -1 : print m
--- output
OK 
 5*X^2 
OK 
 5*X^2 + 1 
OK 
 1 
OK 
パラメータが不適当です 
パラメータが不適当です 
 3*X 
OK 
 3*X + 6 
OK 
