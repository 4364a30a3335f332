=== short variables hold integers of magnitude below 32768
args: -q
--- input
a%=32767 : print a%
a%=32768
a%=-32767 : print a%
a%=-32768
a%=0.5
a%=65536
a%="ab"
a%=1//2
b%=5 : b%=0 : print b%
--- output
OK 
 32767 
OK 
数値が大き過ぎます 
-32767 
OK 
数値が大き過ぎます 
短変数に小数は代入できません 
数値が大き過ぎます 
パラメータが不適当です 
数値が大き過ぎます 
 0 
OK 

=== long variables hold at most W words, extra-long ones 540
args: -q
--- input
word -10
a = 2^159 : print a = 2^159
a = 2^160
b# = 2^160 : print b# = 2^160
b# = 2^8639 : print b# = 2^8639
c = "0123456789012345678" : print c
c = "01234567890123456789012"
word -540
d# = 2^8640
--- output
OK 
OK 
 1 
OK 
数値が大き過ぎます 
 1 
OK 
 1 
OK 
0123456789012345678
OK 
数値が大き過ぎます 
OK 
数値が大き過ぎます 

=== assignment with an operator before "="
args: -q
--- input
a = 5 : a += 2 : print a
a -= 10 : print a
a *= 3 + 1 : print a
a /= 8 : print a
a = 17 : a \= 5 : print a
a = 17 : a @= 5 : print a
a = 17 : a mod= 5 : print a
a = 1 : a //= 3 : print a
a = 3 : a ^= 2 : print a
a = 0 : a or= 5 : print a
a = 2 : a and= 0 : print a
s = "ab" : s += "cd" : print s
dim q%(2) : q%(1) = 3 : q%(1) *= q%(1) : print q%(1)
a <= 5
a =
a 5
a + 1
--- output
OK 
 7 
OK 
-3 
OK 
-12 
OK 
-1.5 
OK 
 3 
OK 
 2 
OK 
 2 
OK 
 1//3 
OK 
 9 
OK 
 1 
OK 
 0 
OK 
abcd
OK 
 9 
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== names: six kinds of one name, letter case, sixteen bytes
args: -q
--- input
n = 1 : n% = 2 : n# = 3 : dim n(1), n%(1), n#(1)
n(1) = 4 : n%(1) = 5 : n#(1) = 6
print n; n%; n#; n(1); n%(1); n#(1)
abc = 7 : print ABC; aBc
abcdefghijklmnopqrstuvwxyz = 8 : print abcdefghijklmnopXYZ
--- output
OK 
OK 
OK 
 1  2  3  4  5  6 
OK 
 7  7 
OK 
 8 
OK 

=== mid( on the left of "=" overwrites bytes in place
args: -q
--- input
s = "abcdef" : mid(s, 2, 3) = "XYZW" : print s
mid(s, 5) = "QQ" : print s
mid(s, 4, *) = "1234567" : print s
mid(s, 7) = "x" : print s
mid(s, 0) = "x"
mid(s, 1) = 5
t = 5 : mid(t, 1) = "x"
mid(a%, 1) = "x"
mid(5, 1) = "x"
mid(s, 1 "x"
mid(s, 1) "x"
--- output
OK 
aXYZef
OK 
aXYZQf
OK 
aXY123
OK 
aXY123
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== the variable table holds 180 variables
args: -q
--- input
a1%=0:a2%=0:a3%=0:a4%=0:a5%=0:a6%=0:a7%=0:a8%=0:a9%=0:a10%=0:a11%=0:a12%=0:a13%=0:a14%=0:a15%=0:a16%=0:a17%=0:a18%=0:a19%=0:a20%=0:a21%=0:a22%=0:a23%=0:a24%=0:a25%=0:a26%=0:a27%=0:a28%=0:a29%=0:a30%=0
b1%=0:b2%=0:b3%=0:b4%=0:b5%=0:b6%=0:b7%=0:b8%=0:b9%=0:b10%=0:b11%=0:b12%=0:b13%=0:b14%=0:b15%=0:b16%=0:b17%=0:b18%=0:b19%=0:b20%=0:b21%=0:b22%=0:b23%=0:b24%=0:b25%=0:b26%=0:b27%=0:b28%=0:b29%=0:b30%=0
c1%=0:c2%=0:c3%=0:c4%=0:c5%=0:c6%=0:c7%=0:c8%=0:c9%=0:c10%=0:c11%=0:c12%=0:c13%=0:c14%=0:c15%=0:c16%=0:c17%=0:c18%=0:c19%=0:c20%=0:c21%=0:c22%=0:c23%=0:c24%=0:c25%=0:c26%=0:c27%=0:c28%=0:c29%=0:c30%=0
d1%=0:d2%=0:d3%=0:d4%=0:d5%=0:d6%=0:d7%=0:d8%=0:d9%=0:d10%=0:d11%=0:d12%=0:d13%=0:d14%=0:d15%=0:d16%=0:d17%=0:d18%=0:d19%=0:d20%=0:d21%=0:d22%=0:d23%=0:d24%=0:d25%=0:d26%=0:d27%=0:d28%=0:d29%=0:d30%=0
e1%=0:e2%=0:e3%=0:e4%=0:e5%=0:e6%=0:e7%=0:e8%=0:e9%=0:e10%=0:e11%=0:e12%=0:e13%=0:e14%=0:e15%=0:e16%=0:e17%=0:e18%=0:e19%=0:e20%=0:e21%=0:e22%=0:e23%=0:e24%=0:e25%=0:e26%=0:e27%=0:e28%=0:e29%=0:e30%=0
f1%=0:f2%=0:f3%=0:f4%=0:f5%=0:f6%=0:f7%=0:f8%=0:f9%=0:f10%=0:f11%=0:f12%=0:f13%=0:f14%=0:f15%=0:f16%=0:f17%=0:f18%=0:f19%=0:f20%=0:f21%=0:f22%=0:f23%=0:f24%=0:f25%=0:f26%=0:f27%=0:f28%=0:f29%=0:f30%=7
print f30%
g1%=1
print f30%; a1%
--- output
OK 
OK 
OK 
OK 
OK 
OK 
OK 
 7 
OK 
変数が多すぎます。asave 後 new を実行してください。 
 7  0 
OK 

=== in direct mode 30 long or extra-long variables fit below the array storage at W = 540
args: -q
--- input
v1=0:v2=0:v3=0:v4=0:v5=0:v6=0:v7=0:v8=0:v9=0:v10=0:v11=0:v12=0:v13=0:v14=0:v15=0:v16=0:v17=0:v18=0:v19=0:v20=0:v21=0:v22=0:v23=0:v24=0:v25=0:v26=0:v27=0:v28=0:v29=0:v30=0
v31=0
w1#=0
10 rem a stored line lets the next command rebind and move the array storage
v31=31 : print v31
word -100
u1=0:u2=0:u3=0:u4=0:u5=0:u6=0:u7=0:u8=0:u9=0:u10=0:u11=0:u12=0:u13=0:u14=0:u15=0:u16=0:u17=0:u18=0:u19=0:u20=0:u21=0:u22=0:u23=0:u24=0:u25=0:u26=0:u27=0:u28=0:u29=0:u30=0:u31=0:u32=0:u33=0:u34=0:u35=0:u36=0:u37=0:u38=0:u39=0
print u39
--- output
OK 
OK 
変数領域が一杯になりました 
変数領域が一杯になりました 
 31 
OK 
OK 
OK 
 0 
OK 
