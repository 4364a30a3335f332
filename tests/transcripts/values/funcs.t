=== str$( and str( give the string form
args: -q
--- input
print str$(-7); str(7); "|"; str$(1//3); str$(3-#i); str$("x")
print str$(1/3)
--- output
OK 
-7 7| 1//3 3-#ix
OK 
 0.3333333333333333333
OK 

=== hex$( and hex(
args: -q
--- input
print hex$(255); " "; hex(65536); " "; hex$(0); " "; hex$(-1); " "; hex$("AB")
--- output
OK 
00FF 00010000 00 0001 4142
OK 

=== alen( counts decimal digits
args: -q
--- input
print alen(0); alen(9999); alen(10000); alen(-65536); alen(2^1000); alen(12.75)
print alen("x")
--- output
OK 
 1  4  5  5  302  2 
OK 
パラメータが不適当です 

=== val( evaluates a text as an expression with the current variables
args: -q
--- input
x = 3
print val("1+2"); val(""); val("12abc"); val("x*x"); val(0); val("  "); val("2^100")
print val(5)
print val("1+")
print val("(")
--- output
OK 
OK 
 3  0  12  9  0  0  1267650600228229401496703205376 
OK 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== modulus as a value is 0 while none is set
args: -q
--- input
print modulus
--- output
OK 
 0 
OK 

=== keywords that are not values
args: -q
--- input
print 1 + using(5)
print file1
print file2
a = tab(3)
print file3
--- output
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== a function's argument list must be closed
args: -q
--- input
print str$(5
print hex$(1, 2)
print val(1, 2)
--- output
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
