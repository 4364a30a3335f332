=== data items are expressions evaluated when they are read
args: -q
--- input
10 data 1, x+1
x=10
read a,b
print a;b
read c
--- output
OK 
OK 
OK 
 1  11 
OK 
データがもうありません 

=== read continues through several data statements, skipping other text
args: -q
--- input
10 data 1, 2 : print 99
20 print 5
30 *lab: data "x", 4
40 data 5
read a,b,c,d,e
print a;b;c;d;e
read f
--- output
OK 
OK 
 1  2 x 4  5 
OK 
データがもうありません 

=== restore to a line, to a label, to a line without data
args: -q
--- input
10 data 1, 2
20 print 5
30 *lab: data "x", 4
40 data 5
restore 20
read c
print c
restore *lab
read c,d
print c;d
restore 40
read e
print e
restore 10
read a%
print a%
--- output
OK 
OK 
OK 
x
OK 
OK 
OK 
x 4 
OK 
OK 
OK 
 5 
OK 
OK 
OK 
 1 
OK 

=== restore errors
args: -q
--- input
10 data 1
restore 25
restore *nolabel
restore
restore x
--- output
OK 
データがもうありません 
存在しない行番号(ラベル)を指定しました 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== read into every kind of variable and array element
args: -q
--- input
10 data 7, 2^100, 3, "s", -4
dim q%(2), w(1,1)
read a%, b, c#, w(1,1), q%(2)
print a%; b; c#; w(1,1); q%(2)
--- output
OK 
OK 
OK 
 7  1267650600228229401496703205376  3 s-4 
OK 

=== the storing rules apply to read
args: -q
--- input
10 data 1.5, 40000
read a%
restore 10
read a
read b%
--- output
OK 
短変数に小数は代入できません 
OK 
OK 
数値が大き過ぎます 

=== data as a statement does nothing and ends the line
args: -q
--- input
data 1, 2 : print 3
print 4
--- output
OK 
OK 
 4 
OK 
