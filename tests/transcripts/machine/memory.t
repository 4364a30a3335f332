=== peek, peekw, peeks, poke, pokew, pokes: ROM at FF00h is read-only, words low byte first, offsets wrap in the segment
args: -q
--- input
print peek(0); peek(1); peek(256); peeks(0,17)
poke 0,1: pokew 2,0: pokes 4,"xx": print peeks(0,6)
defseg=0xf000: print peek(0xfffe); peeks(0xfff5,8); peek(0xfff0)
defseg=0x2000: pokew 10,258: print peek(10); peek(11); peekw(10)
pokew 65535,0x1234: print peek(65535); peek(0); peekw(65535)
pokes 100,"": pokes 100,"abc": print peeks(100,3); len(peeks(100,0))
print inp(0x99); inp(0x3f8); bitand(inp(0x64),254)
--- output
OK 
 84  69  244 TELVAR86 ROM BIOS
OK 
TELVAR
OK 
 252 03/05/26 234 
OK 
 2  1  258 
OK 
 52  18  4660 
OK 
abc 0 
OK 
 255  255  20 
OK 

=== varptr( of each kind: short in the variable table, long and extra-long blocks, array elements by block and offset
args: -q
--- input
a%=1234: x=5: y#=-7: print hex(varptr(a%)); hex(varptr(x) mod 65536); hex(varptr(y#) mod 65536)
defseg=0x0c00: print peekw(varptr(a%) mod 65536)
defseg=varptr(x)\65536: print peekw(0); peekw(2)
defseg=varptr(y#)\65536: print hex(peekw(0)); peekw(2)
dim b%(10), c(5), d#(2), e(200): b%(3)=-7: c(2)=9: d#(1)=-3: e(100)=11
p=varptr(b%(3)): defseg=p\65536: print p mod 65536; hex(peekw(p mod 65536))
p=varptr(c(2)): defseg=p\65536: print p mod 65536; peekw(p mod 65536); peekw(p mod 65536+2)
p=varptr(d#(1)): defseg=p\65536: print p mod 65536; hex(peekw(p mod 65536)); peekw(p mod 65536+2)
p=varptr(e(100)): defseg=p\65536: print p mod 65536<16; peekw(p mod 65536); peekw(p mod 65536+2)
print (varptr(e(100))\65536-varptr(e(0))\65536)*16+varptr(e(100)) mod 65536 - varptr(e(0)) mod 65536
--- output
OK 
0C0000140000
OK 
 1234 
OK 
 1  5 
OK 
8001 7 
OK 
OK 
 38 8007
OK 
 2196  1  9 
OK 
 1120 8001 3 
OK 
 1  1  11 
OK 
 108200 
OK 

=== Argument errors of the memory, port and system functions
args: -q
--- input
print peek(-1)
print peek(65536)
print peekw(1.5)
print peek(0
print peeks(0,1081)
print peeks(0,65536)
print peeks(0,-1)
print peeks(65536,1)
print peeks(0)
poke 0,256
poke 0
poke 65536,0
pokew 0,65536
pokew 0,-1
pokes 0,5
pokes 0
out 0x61
out 65536,1
out 1,65536
defseg 5
defseg=65536
print inp(65536)
print inp("a")
print varptr(1)
print varptr(b%(1))
print #sys(3)
print getenv(1)
print getenv("a=b")
10 print peek(0)
defseg=0x2000
run
--- output
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
未定義変数、配列を参照しました 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
OK 
 84 
OK 

=== getenv( takes the names in upper case; the empty string gives the whole block
args: -q
env: PATH=C:\BIN
env: lower_name=low
--- input
print "|"; getenv("path"); "|"; getenv("Path="); "|"; getenv("telvar_nothing"); "|"
print getenv("comspec"); "|"; getenv("lower_name")
s=getenv(""): print left(s,23); asc(mid(s,23,1)); len(s)<=1080
--- output
OK 
|C:\BIN|C:\BIN||
OK 
C:\COMMAND.COM|low
OK 
COMSPEC=C:\COMMAND.COM 0  1 
OK 

=== #sys(0) is 81 under a Japanese locale
args: -q
env: LC_ALL=ja_JP.UTF-8
--- input
print #sys(0); #sys(1); #sys(2)
--- output
OK 
 81  7  16 
OK 

=== #sys(0) is 1 under another locale
args: -q
env: LC_ALL=C.UTF-8
--- input
print #sys(0)
--- output
OK 
 1 
OK 

=== version has 21 bytes; dir and files give the current drive and directory
args: -q
--- input
print len(version); version
print dir; files
--- output
OK 
 21 TELVAR86v8.8c DOS/V用
OK 
C:\C:\
OK 


=== the BIOS video mode byte at 0040:0049 follows the mode set: 18 in 640 by 480 graphics, 255 for the VESA mode, 3 again in text mode
args: -q
--- input
defseg=0x40: print peek(0x49)
screen 3: m=peek(0x49): console: print m; peek(0x49)
screen 803: m=peek(0x49): console: print m; peek(0x49)
--- output
OK 
 3 
OK 
 18  3 
OK 
 255  3 
OK 
