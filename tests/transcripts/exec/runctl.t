=== stop and cont continue after the stop; typed commands in between
args: -q
--- input
10 print "a"
20 stop
30 print "b"
run
print 1+1
cont
cont
--- output
OK 
a
Break in 20
 2 
OK 
b
OK 
できません 

=== a syntax error typed after a stop keeps cont; a division by zero does not
args: -q
--- input
10 stop
20 print "on"
run
prin 1
cont
run
print 1/0
cont
--- output
OK 
Break in 10
プログラムあるいは入力した式にエラーがあります 
on
OK 
Break in 10
0 で除算をしました 
できません 

=== a stop inside a function called from an expression: cont completes the expression
args: -q
--- input
10 *f(x) : print "in f" : stop : return(x*2)
print fn*f(4) + 1
print 7
cont
--- output
OK 
in f
Break in 10
 7 
OK 
 9 
OK 

=== run inside a program fails; a program line typed after a stop ends cont
args: -q
--- input
10 run
run
10 stop
run
20 print 2
cont
--- output
OK 
できません in 10 
Break in 10
できません 

=== tron traces every line start (a label target is not one); tron skip leaves routines out
args: -q
--- input
10 print "a"
20 gosub *s
30 end
40 *s : print "s"
50 return
tron
run
troff
run
tron skip
run
troff
--- output
OK 
OK 
$   10  a
$   20  s
$   50  $   30  
OK 
OK 
a
s
OK 
OK 
$   10  a
$   20  s
$   30  
OK 
OK 

=== tron stop lists each line and waits; Enter runs it, other lines run as commands
args: -q
--- input
10 x = 5
20 print x
tron stop

run

print x

troff
--- output
OK 
OK 
$   10   X=5
$   20   print X
 5 
 5 
OK 
OK 

=== on error goto continues at the handler; typed errors are still reported
args: -q
--- input
10 on error goto *h
20 print 1/0
30 end
40 *h : print "handled"
run
print 1/0
--- output
OK 
handled
OK 
0 で除算をしました 

=== run with a file name loads and starts a program, also from a program
args: -q
--- file second.tq
10 print "second"
--- input
10 print "first" : run "second"
run
list
--- output
OK 
first
second
OK 
   10   print "second"
OK 

=== tron traces the first line of a routine body, unless it begins in the middle of the label's line
args: -q
--- input
10 gosub 100 : print "back"
20 gosub *g
30 print fn*h(2) : gosub *k : end
100 print "at 100" : return
200 *g
210 print "at 210" : return
300 *h(a) : local b
310 return(a * 2)
400 *k : print "mid-line"
410 return
tron
run
troff
--- output
OK 
OK 
$   10  $  100  at 100
back
$   20  $  210  at 210
$   30  $  310   4 
mid-line
$  410  
OK 
OK 
