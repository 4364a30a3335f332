=== inc and dec of short variables at their limits
args: -q
--- input
a%=32766 : inc a% : print a%
inc a%
print a%
a%=0 : dec a% : print a%
a%=-32767 : dec a%
a%=-1 : inc a% : print a%
--- output
OK 
 32767 
OK 
数値が大き過ぎます 
 32767 
OK 
-1 
OK 
数値が大き過ぎます 
 0 
OK 

=== inc and dec of long values: integers only, carries add and drop words
args: -q
--- input
a=65535 : inc a : print a : dec a : print a
a=-1 : inc a : print a
a=0 : dec a : print a
a=-65536 : inc a : print a
a=1.5 : inc a
a="x" : dec a
b#=2^100 : inc b#,b# : print b#
dim c(2) : inc c(1), c(1) : dec c(2) : print c(1); c(2)
--- output
OK 
 65536 
 65535 
OK 
 0 
OK 
-1 
OK 
-65535 
OK 
パラメータが不適当です 
パラメータが不適当です 
 1267650600228229401496703205378 
OK 
 2 -1 
OK 

=== clr sets variables and elements to zero
args: -q
--- input
a=5 : b%=3 : c#="s" : dim d(1) : d(1)=2
clr a, b%, c#, d(1)
print a; b%; c#; d(1)
clr 5
--- output
OK 
OK 
OK 
 0  0  0  0 
OK 
プログラムあるいは入力した式にエラーがあります 

=== neg changes the sign in place
args: -q
--- input
a%=5 : b=-2//3 : c=3-4#i : d=0 : neg a%, b, c, d
print a%; b; c; d
e="x" : neg e
--- output
OK 
OK 
-5  2//3 -3+4#i  0 
OK 
パラメータが不適当です 

=== swap exchanges values of one kind
args: -q
--- input
a%=1 : dim b%(3) : b%(2)=9 : swap a%, b%(2) : print a%; b%(2)
c=2^100 : d=3 : swap c, d : print c; d
e#="long" : f#=1 : swap e#, f# : print e#; f#
swap a%, c
swap c, e#
swap c
--- output
OK 
 9  1 
OK 
 3  1267650600228229401496703205376 
OK 
 1 long
OK 
型が違っています 
型が違っています 
プログラムあるいは入力した式にエラーがあります 

=== reduce puts a fraction into lowest terms with a positive denominator
args: -q
--- input
a=6 : b=-4 : reduce a, b : print a; b
a=0 : b=5 : reduce a, b : print a; b
a=5 : b=0 : reduce a, b : print a; b
a%=-12 : b=2^70 : reduce a%, b : print a%; b
a=1.5 : reduce a, b
a=1 : b="2" : reduce a, b
reduce a
--- output
OK 
-3  2 
OK 
 0  1 
OK 
 1  0 
OK 
-3  295147905179352825856 
OK 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 

=== dim: bounds, double declaration, subscripts at run time
args: -q
--- input
dim a(3,4)
a(3,4)=12 : print a(3,4); a(0,0)
print a(4,0)
print a(3,5)
print a(1)
print a(1,2,3)
print a(-1,0)
dim a(2)
dim q(65534,1)
dim r(256,256)
dim s(1,2,3,4)
dim x%(1,255,255)
dim y%(1,255,254)
dim t(-1)
dim u(1.5)
dim v
print z(1)
--- output
OK 
OK 
 12  0 
OK 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
同じ配列を宣言しました 
変数領域が一杯になりました 
変数領域が一杯になりました 
配列の添数が不適当です 
配列の添数が不適当です 
OK 
配列の添数が不適当です 
配列の添数が不適当です 
プログラムあるいは入力した式にエラーがあります 
未定義変数、配列を参照しました 

=== erase frees arrays and keeps the others intact
args: -q
--- input
dim a(2), b%(3,3), c#(1,1,1)
a(2)=5 : b%(3,3)=7 : c#(1,1,1)=2^2000 : c#(0,1,0)=3
erase a()
print b%(3,3); c#(0,1,0); c#(1,1,1) = 2^2000
dim a(1) : a(1)=4 : print a(1)
erase a(), b%()
print c#(0,1,0)
erase a()
erase x
--- output
OK 
OK 
OK 
OK 
 7  3  1 
OK 
 4 
OK 
OK 
 3 
OK 
未定義変数、配列を参照しました 
プログラムあるいは入力した式にエラーがあります 

=== word sets the capacity of long variables and clears them
args: -q
--- input
a=5 : b%=7
word 10
print a; b%
a = 2^159 : print a = 2^159
a = 2^160
c# = 2^160 : print c# = 2^160
word -100
word 1
word 541
word *
word 20.0
--- output
OK 
OK 
長変数のワード数は 10 (内部計算のワード数は 540)
OK 
 0  7 
OK 
 1 
OK 
数値が大き過ぎます 
 1 
OK 
OK 
パラメータが不適当です 
パラメータが不適当です 
長変数のワード数は 540 (内部計算のワード数は 540)
OK 
パラメータが不適当です 

=== point sets the fraction words and clears long variables in a direct line
args: -q
--- input
a=0.5 : b%=3
point 8
print a; b%; 1/3
point 8
point -5
print 1/3
point *
point 540
point 1
point 4
--- output
OK 
OK 
小数部のワード数は 8 (10進での表示桁数は 38)
OK 
 0  3  0.33333333333333333333333333333333333333 
OK 
OK 
OK 
 0.333333333333333333333333 
OK 
小数部のワード数は 539 (10進での表示桁数は 2596)
OK 
パラメータが不適当です 
パラメータが不適当です 
小数部のワード数は 4 (10進での表示桁数は 19)
OK 

=== school mode shows ten fraction digits; school 0 restores P = 4 and W = 540
args: -q
--- input
school
print 1/3
point 6
school 0
print 1/3
--- output
OK 
OK 
 0.3333333333 
OK 
小数部の表示桁数は 12
OK 
OK 
 0.3333333333333333333 
OK 
