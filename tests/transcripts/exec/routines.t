=== recursion to 49 calls works, the 51st frame fails
args: -q
--- input
10 *f(n)
20 if n = 0 then return(1)
30 return(fn*f(n-1))
print fn*f(49)
print fn*f(50)
--- output
OK 
 1 
OK 
制御構造の対応がおかしいか複雑過ぎます in 30 

=== the factorial keeps one value per call on the calculation stack
args: -q
--- input
10 *fact(n)
20 if n = 0 then return(1)
30 return(n * fn*fact(n-1))
print fn*fact(48)
print fn*fact(49)
--- output
OK 
 12413915592536072670862289047373375038521486354677760000000000 
OK 
計算スタックが一杯です in 30 

=== parameters by value, by address, local variables and their restoration
args: -q
--- input
10 *g(a, b) : local c = 5
20 print a; b; c
30 return
40 *h(&a) : a = a + 1 : return
50 *k(n) : print n; : return
60 *p(n) : gosub *k(n-1) : return
c = 1 : gosub *g(1, 2) : print c
a = 7 : gosub *g(3, 4) : print a
z = 10 : gosub *h(&z) : print z
n = 5 : gosub *p(n) : print n
gosub *g(1)
gosub *g(1, 2, 3)
gosub *h(&q%)
gosub *h
--- output
OK 
 1  2  5 
 1 
OK 
 3  4  5 
 7 
OK 
 11 
OK 
 4  5 
OK 
パラメータが不適当です in 10 
パラメータが不適当です in 10 
単純短変数は番地渡しできません 
パラメータが不適当です in 40 

=== one-line functions with def and =; def typed directly is refused
args: -q
--- input
10 def fn*sq(x) = x*x
20 def fn*cube(x) = x*x*x
30 print fn*sq(3), fn*cube(2)
run
def fn*sq(x) = x*x
print fn*sq(12)
--- output
OK 
 9 	 8 
OK 
プログラムあるいは入力した式にエラーがあります 
 144 
OK 

=== return without a value from a function, and with one from gosub
args: -q
--- input
10 *f(x) : return
20 *g : return(1)
30 return
print fn*f(1)
gosub *g
return
--- output
OK 
関数戻り値を設定していません in 10 
関数戻り値を設定していません in 20 
対応する gosub(return) がありません 

=== routines passed as parameters
args: -q
--- input
10 *twice(&*h) : gosub *h : gosub *h : return
20 *hello : print "hello" : return
30 *apply(&fn*f, x) = fn*f(x)
40 *double(x) = 2*x
gosub *twice(&*hello)
print fn*apply(&fn*double, 21)
gosub *twice(&fn*hello)
--- output
OK 
hello
hello
OK 
 42 
OK 
型が違っています in 10 

=== arrays by value are copied, by address shared
args: -q
--- input
10 *set(a()) : a(1) = 99 : return
20 *seta(&a()) : a(1) = 99 : return
dim x(3) : x(1) = 1 : gosub *set(x()) : print x(1)
gosub *seta(&x()) : print x(1)
--- output
OK 
 1 
OK 
 99 
OK 

=== a short local or parameter that held 0 is undone with everything saved before it
args: -q
--- input
10 x = 11 : j% = 0
20 gosub *g : print x; j%
30 gosub *o : print x; j%
40 end
100 *g: local x, j%
110 x = 99 : j% = 5 : return
200 *o: local x
210 x = 7 : gosub *g : print x; : return
run
new
10 k% = 0 : for i = 1 to 20000 : z = fn*f(i) : next i : print z; k%
20 end
100 *f(k%) : return(k% + 1)
run
--- output
OK 
 11  0 
 7  11  0 
OK 
OK 
 20001  0 
OK 

=== a routine reached by a line number starts with the line-start steps
args: -q
--- input
10 gosub 100 : print "back"
20 end
100 *q : print "at 100" : return
run
--- output
OK 
at 100
back
OK 
