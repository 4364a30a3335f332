=== A divisor poked to a nonzero header over zero words is zero: every division says so (a real quotient used to stop the interpreter)
args: -q
--- input
a=70000:v=varptr(a):defseg=v\65536:pokew 2,0:pokew 4,0:pokew 0,1
print peekw(0);a;a+1
print 1.5/a
print 1/a
print 0/a
print 1//a
print 2.5//a
print (2//3)//a
print 1//(a//7)
print (1+#i)/a
print a^(-1)
print 7@a
print 7\a
print "alive"
--- output
OK 
OK 
 1  0  1 
OK 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
0 で除算をしました 
alive
OK 
