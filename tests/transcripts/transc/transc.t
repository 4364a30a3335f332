=== the constants at point 4
args: -q
--- input
print #pi
print pai, #e
print #euler
print #eps, #eps*2^64
--- output
OK 
 3.1415926535897932384 
OK 
 3.1415926535897932384 	 2.7182818284590452353 
OK 
 0.5772156649015328605 
OK 
 0.0 	 1.0 
OK 

=== square roots: negative and complex arguments, both spellings
args: -q
--- input
print sqrt(-4), sqr(-4)
print sqrt(-3-4#i)
print sqrt(3+4#i), sqrt(4#i)
print sqrt(2), sqrt(1//4), sqrt(0)
--- output
OK 
 0+2.0#i 	 0+2.0#i 
OK 
-1.0+2.0#i 
OK 
 2.0+1.0#i 	 1.4142135623730950487+1.4142135623730950488#i 
OK 
 1.4142135623730950487 	 0.5 	 0 
OK 

=== exponential and logarithm: limits and the complex logarithm
args: -q
--- input
print exp(-10000)
print exp(10000)
print exp(0), exp(1)
print log(0)
print log(-1)
print log(1), log(2)
print log(3+4#i)
--- output
OK 
 0 
OK 
数値が大き過ぎます 
 1.0 	 2.7182818284590452348 
OK 
パラメータが不適当です 
 0+3.1415926535897932384#i 
OK 
 0 	 0.6931471805599453093 
OK 
 1.6094379124341003742+0.9272952180016122325#i 
OK 

=== circular functions and their inverses
args: -q
--- input
print sin(0), cos(0)
print sin(1), cos(1), tan(1)
print atan(1), atan(-1)
print asin(1), acos(-1), acos(1)
print asin(0.5), acos(0.5)
print asin(1.5)
print acos(#i)
--- output
OK 
 0 	 1.0 
OK 
 0.8414709848078965067 	 0.5403023058681397173 	 1.5574077246549022307 
OK 
 0.7853981633974483095 	-0.7853981633974483095 
OK 
 1.5707963267948966192 	 3.1415926535897932384 	 0 
OK 
 0.523598775598298873 	 1.0471975511965977461 
OK 
パラメータが不適当です 
パラメータが不適当です 

=== angles of the axes and of the quadrants
args: -q
--- input
print arg(-2), arg(0), arg(3)
print arg(#i), arg(-#i)
print arg(-1-#i)
--- output
OK 
 3.1415926535897932384 	 0 	 0 
OK 
 1.5707963267948966192 	-1.5707963267948966192 
OK 
-2.3561944901923449288 
OK 

=== complex arguments
args: -q
--- input
print exp(2.5#i)
print sin(1+#i), cos(1+#i)
print tan(1+#i)
print atan(1+#i)
print sinh(1+#i), cosh(-1+#i)
--- output
OK 
-0.8011436155469337148+0.598472144103956494#i 
OK 
 1.2984575814159772946+0.634963914784736108#i 	 0.8337300251311490486-0.9888977057628650962#i 
OK 
 0.2717525853195117162+1.0839233273386945433#i 
OK 
 1.0172219678978513677+0.4023594781085250939#i 
OK 
 0.634963914784736108+1.2984575814159772947#i 	 0.8337300251311490486-0.9888977057628650962#i 
OK 

=== hyperbolic and Bessel functions, pi(
args: -q
--- input
print sinh(1), cosh(1), sinh(-1)
print besselj(0,1), besseli(1,1)
print besselj(2,3.5)
print pi(2), pi(1//3), pi(1+#i)
print besselj(1015,1)
print pi(2^4400)
--- output
OK 
 1.1752011936438014566 	 1.5430806348152437782 	-1.1752011936438014566 
OK 
 0.7651976865579665515 	 0.5651591039924850269 
OK 
 0.4586291841943074835 
OK 
 6.2831853071795864769 	 1.047197551196597746 	 3.1415926535897932384+3.1415926535897932384#i 
OK 
パラメータが不適当です 
パラメータが不適当です 

=== powers through exp and log
args: -q
--- input
print 2^0.5
print 2^(1+#i)
print 10^2.5, 4^(-0.5)
print (-8)^(1//3*1.0)
--- output
OK 
 1.4142135623730950483 
OK 
 1.5384778027279442533+1.2779225526272696022#i 
OK 
 316.2277660168379332401 	 0.5 
OK 
 0.9999999999999999998+1.7320508075688772933#i 
OK 

=== arguments of the wrong type
args: -q
--- input
print sin("a")
print exp(pack(1))
print log(_X)
--- output
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 

=== precision limits of the reciprocals and of the reductions
args: -q
--- input
point 270
print exp(-1)
print atan(2)
point 4
--- output
OK 
小数部のワード数は 270 (10進での表示桁数は 1300)
OK 
数値が大き過ぎます 
数値が大き過ぎます 
小数部のワード数は 4 (10進での表示桁数は 19)
OK 

