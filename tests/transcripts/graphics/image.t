=== get of 10 by 10 with four write planes is 84 bytes
args: -q
--- input
a$=get (0,0)-(9,9): print len(a$)
--- output
OK 
 84 
OK 

=== get words and the row-then-plane byte order
args: -q
--- input
pset (0,0),5: pset (1,1),2: a$=get (0,0)-(7,1): print len(a$); asc(mid(a$,1,1)); asc(mid(a$,3,1)); asc(mid(a$,5,1)); asc(mid(a$,6,1)); asc(mid(a$,7,1)); asc(mid(a$,10,1))
--- output
OK 
 12  8  2  128  0  128  64 
OK 

=== an odd byte count gets a pad byte
args: -q
--- input
screen ,1: a$=get (0,0)-(7,0): print len(a$)
--- output
OK 
 6 
OK 

=== put copies an image back
args: -q
--- input
pset (0,0),5: pset (9,9),10: a$=get (0,0)-(9,9): put (100,100)=a$: print dot(100,100); dot(109,109); dot(101,100)
--- output
OK 
 5  10  0 
OK 

=== put is cut at the view's edges
args: -q
--- input
pset (0,0),5: pset (9,9),10: a$=get (0,0)-(9,9): view (0,0)-(104,104): put (100,100)=a$: print dot(100,100); dot(104,104); dot(105,105)
--- output
OK 
 5  0  0 
OK 

=== put right of the view draws nothing
args: -q
--- input
a$=get (0,0)-(9,9): put (640,0)=a$: print "ok"
--- output
OK 
ok
OK 

=== get limits x2 and y2 to the view
args: -q
--- input
a$=get (630,470)-(5000,5000): print len(a$)
--- output
OK 
 84 
OK 

=== get larger than 1076 bytes
args: -q
--- input
a$=get (0,0)-(99,99)
--- output
OK 
数値が大き過ぎます 

=== get of an empty rectangle
args: -q
--- input
a$=get (5,5)-(4,4)
--- output
OK 
数値が大き過ぎます 

=== put of a truncated image string
args: -q
--- input
put (0,0)=chr(10)+chr(0)+chr(10)+chr(0)+"abc"
--- output
OK 
パラメータが不適当です 

=== put of a number
args: -q
--- input
put (0,0)=5
--- output
OK 
パラメータが不適当です 

=== put of a short string
args: -q
--- input
put (0,0)="ab"
--- output
OK 
パラメータが不適当です 

=== get with a real coordinate
args: -q
--- input
a$=get (0.5,0)-(3,3)
--- output
OK 
パラメータが不適当です 

=== gload without a name: the chooser of picture files; Esc leaves it
args: -q
--- input
console *,*,0: pset (3,3),5: gsave "a"
gload

print dot(3,3)
gload
\e
print 1
--- output
OK 
OK 
A           15 <RET>：選択	<ESC>：中止
gload "A.TQP"
OK 
 5 
OK 
A           15 <RET>：選択	<ESC>：中止
OK 
 1 
OK 
