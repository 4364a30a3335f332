=== xref: line targets of goto, gosub, then, else and restore, and labels by name
args: -q
--- input
10 *start: a = 1: b% = 2: c#(3) = 0
20 if a then 100 else 300
30 gosub *sub: goto 100
40 dim arr(5), s%(3), x#(2)
50 restore 300: on a goto 100, 300
100 print "x": xyz = xyz + 1
200 *sub: print a; b%; arr(1): return
300 data 1: goto *start
310 fn*f(y) = y*2
320 z = fn*f(3) + .f(2)
xref
xref 100-200
xref 30
xref 5
--- output
OK 
  10 : 300 ,
  100 : 20 , 30 , 50 ,
  200 : 30 ,
  300 : 20 , 50 ,
  310 : 320 ,
OK 
  100 : 20 , 30 , 50 ,
  200 : 30 ,
OK 
OK 
OK 

=== vlist and vxref: every variable kind, sorted by kind, length and name
args: -q
--- input
10 *start: a = 1: b% = 2: c#(3) = 0
20 if a then 100 else 300
30 gosub *sub: goto 100
40 dim arr(5), s%(3), x#(2)
50 restore 300: on a goto 100, 300
100 print "x": xyz = xyz + 1
200 *sub: print a; b%; arr(1): return
300 data 1: goto *start
310 fn*f(y) = y*2
320 z = fn*f(3) + .f(2)
vlist
vlist 10-40
vxref
vxref a
vxref ARR(
vxref q#
vxref 1
vlist x
--- output
OK 
B% , S%() , A , Y , Z , Xyz , Arr() , C#() , X#() , 
OK 
B% , S%() , A , Arr() , C#() , X#() , 
OK 
B%       10 , 200 ,
S%()     40 ,
A        10 , 20 , 50 , 200 ,
Y        310 ,
Z        320 ,
Xyz      100 ,
Arr()    40 , 200 ,
C#()     10 ,
X#()     40 ,
OK 
A        10 , 20 , 50 , 200 ,
OK 
ARR()    40 , 200 ,
OK 
Q#      
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

=== the example of line 100 reached from lines 20 and 300
args: -q
--- input
10 print 1
20 goto 100
100 end
300 goto 100
xref
--- output
OK 
  100 : 20 , 300 ,
OK 

=== printing twins: the same text on the screen and the printer
args: -q
--- input
10 a = 1: b% = 2: goto 10
lvlist
lxref
lvxref
lvxref b%
--- output
OK 
B% , A , 
OK 
  10 : 10 ,
OK 
B%       10 ,
A        10 ,
OK 
B%       10 ,
OK 
--- printer
B% , A , 
  10 : 10 ,
B%       10 ,
A        10 ,
B%       10 ,

=== vlist: double-byte names compared byte by byte, letters without regard to case
args: -q
--- input
10 ツ = 1: イ = 2: bb = 3: AA = 4: aa = 5: b = 6
vlist
--- output
OK 
B , AA , Bb , イ , ツ , 
OK 

=== xref: a one-line function defined with def fn is a label target
args: -q
--- input
10 def fn*sq(x) = x*x
20 print fn*sq(3) + .sq(1)
30 *plain: gosub *plain: return
xref
--- output
OK 
  10 : 20 ,
  30 : 30 ,
OK 

=== xref: labels by name, letters without regard to case, double-byte characters byte by byte
args: -q
--- input
10 *ツ: print 1
20 *イ: print 2
30 *abc: end
40 goto *イ
50 gosub *ABC
xref
--- output
OK 
  20 : 40 ,
  30 : 50 ,
OK 

=== xref: line numbers after the commands that take a line reference count as references
args: -q
--- input
10 print 1
20 list 10
30 llist 10-20: edit 20
40 xref 30: lxref 10: vchg 40, a, b
50 print 10: dim q(10): a = 20
xref
--- output
OK 
  10 : 20 , 30 , 40 ,
  20 : 30 ,
  30 : 40 ,
  40 : 40 ,
OK 
