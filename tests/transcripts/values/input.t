=== input evaluates expressions of the answer, one per variable
args: -q
--- input
input a,b
1+2, 3*4
print a;b
--- output
OK 
? 
OK 
 3  12 
OK 

=== a prompt is written before "? "; the answer may use variables
args: -q
--- input
x=10
input "value";y
x*2
print y
--- output
OK 
OK 
value? 
OK 
 20 
OK 

=== a missing comma, a missing value, extra text or an empty answer ask again
args: -q
--- input
input a,b
5
6 , 7
print a;b
input c
 
8
input d
9,
4
print c;d
--- output
OK 
? 
入力ミスです。もう一度
? 
OK 
 6  7 
OK 
? 
入力ミスです。もう一度
? 
OK 
? 
入力ミスです。もう一度
? 
OK 
 8  4 
OK 

=== values stored before a retry stay stored
args: -q
--- input
a=0:b=0
input a,b
1 x
a*10, a+5
print a;b
input a,b
4,
print a;b
--- output
OK 
OK 
? 
入力ミスです。もう一度
? 
OK 
 10  15 
OK 
? 
プログラムあるいは入力した式にエラーがあります 
 4  15 
OK 

=== an error in the answer is reported as any error
args: -q
--- input
input a
1/0
input a
1 2
--- output
OK 
? 
0 で除算をしました 
? 
プログラムあるいは入力した式にエラーがあります 

=== the answer begins after the first "?" of the line, here inside the prompt
args: -q
--- input
input "a?b";q
7
print q
--- output
OK 
a?b? 
プログラムあるいは入力した式にエラーがあります 
 0 
OK 

=== the prompt must be followed by a semicolon
args: -q
--- input
input "x" a
input "x",a
input 5
--- output
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== strinput takes the rest of the line as a string
args: -q
--- input
strinput s
  hello,  world  
print s;"|"
strinput "name";t
ab"c
print t
--- output
OK 
? 
OK 
hello,  world|
OK 
name? 
OK 
ab"c
OK 

=== an input answer cannot be stored into a short variable as a fraction
args: -q
--- input
input a%
0.5
input a%
40000
--- output
OK 
? 
短変数に小数は代入できません 
? 
数値が大き過ぎます 
