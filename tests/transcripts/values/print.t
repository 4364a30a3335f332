=== separators: semicolon writes nothing, comma a tab, a trailing separator no line end
args: -q
--- input
print 1;2
print 1,2
print "a";"b"
print 1;
print 2
print ,1
print 1,
print
print ;
print ,,"x"
print 1 : print 2
--- output
OK 
 1  2 
OK 
 1 	 2 
OK 
ab
OK 
 1 
OK 
 2 
OK 
	 1 
OK 
 1 	
OK 

OK 
OK 
		x
OK 
 1 
 2 
OK 

=== print forms of the value types
args: -q
--- input
print 5, -5, 1//3, -1//3, 3+4#i, 3-#i, #i, 2.0, 0.5, 1/3
print "abc";-0;1-1
print 2^64, -2^64, 100000001, 10000
--- output
OK 
 5 	-5 	 1//3 	-1//3 	 3+4#i 	 3-#i 	 0+#i 	 2.0 	 0.5 	 0.3333333333333333333 
OK 
abc 0  0 
OK 
 18446744073709551616 	-18446744073709551616 	 100000001 	 10000 
OK 

=== ? is print
args: -q
--- input
? 1+1
--- output
OK 
 2 
OK 

=== using(: integer width with the sign cell, fraction digits, rounding, overflow
args: -q
--- input
print using(6,2), 3.14159
print using(3,1), 99.96
print using(3), 12345
print using(5), 7; 8
print using(,3), 2
print using(1), 5
print using(4,2), -1.005; 2//3
print using(6,2), 3.14159; "x"; 1
print 1.5
print using(2721), 1
print using(2000,721), 1
print using(5,2) 1
print using(5,2)
print using(-1), 1
--- output
OK 
     3.14
OK 
 ?-.-
OK 
 ?-
OK 
    7    8
OK 
 2.000
OK 
 5
OK 
  -1.01   2.00//   3.00
OK 
     3.14x     1.00
OK 
 1.5 
OK 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 

=== tab(: spaces to a column, a negative column moves the cursor
args: -q
--- input
print "ab";tab(5);"c"
print "abcdef";tab(3);"g"
print tab(0);"x"
print tab(-6);"y"
print tab(80);"z"
print tab(79);"z"
print tab("a")
--- output
OK 
ab   c
OK 
abcdefg
OK 
x
OK 
y
OK 
パラメータが不適当です 
                                                                               z
OK 
パラメータが不適当です 

=== word and point in print write their reports
args: -q
--- input
print word
print point;
print 1
--- output
OK 
長変数のワード数は 540 (内部計算のワード数は 540)

OK 
小数部のワード数は 4 (10進での表示桁数は 19)
OK 
 1 
OK 

=== a negative tab( moves the screen cursor without writing
args: -q
--- input
print tab(-6);"y";tab(-2);"z"
--- output
OK 
yz
OK 
--- screen
OK
print tab(-6);"y";tab(-2);"z"
      yz
OK
