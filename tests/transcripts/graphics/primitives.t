=== pset draws on the screen only; dot( off the screen gives -1
args: -q
--- input
pset (640,0): pset (-1,0): pset (639,479),5: print dot(639,479); dot(640,0); dot(-1,0); dot(0,0)
--- output
OK 
 5 -1 -1  0 
OK 

=== pset outside the view but on the screen is drawn; mapx(/mapy( relative to the view
args: -q
--- input
view (100,100)-(300,300): pset (-50,-50),6: print dot(-50,-50); mapx(0); mapy(0); mapx(-7)
--- output
OK 
 6  0  0 -7 
OK 

=== line (0,0)-(9,2): runs of 3, 4 and 3 pixels
args: -q
--- input
line (0,0)-(9,2),2: for y=0 to 2: for i=0 to 10: print dot(i,y); : next: print: next
--- output
OK 
 2  2  2  0  0  0  0  0  0  0  0 
 0  0  0  2  2  2  2  0  0  0  0 
 0  0  0  0  0  0  0  2  2  2  0 
OK 

=== a steep line: one pixel a row, runs down the columns
args: -q
--- input
line (3,0)-(5,9),2: for y=0 to 9: for i=2 to 6: print dot(i,y); : next: print: next
--- output
OK 
 0  2  0  0  0 
 0  2  0  0  0 
 0  2  0  0  0 
 0  0  2  0  0 
 0  0  2  0  0 
 0  0  2  0  0 
 0  0  2  0  0 
 0  0  0  2  0 
 0  0  0  2  0 
 0  0  0  2  0 
OK 

=== styled line 0F0F anchored to the screen
args: -q
--- input
line (0,5)-(31,5),7,,3855: for i=0 to 31: print dot(i,5); : next: print
--- output
OK 
 0  0  0  0  7  7  7  7  0  0  0  0  7  7  7  7  0  0  0  0  7  7  7  7  0  0  0  0  7  7  7  7 
OK 

=== box outline with a bare b
args: -q
--- input
line (10,10)-(20,20),4,b: print dot(10,10); dot(15,15); dot(20,15); dot(15,20)
--- output
OK 
 4  0  4  4 
OK 

=== filled box with a fill colour
args: -q
--- input
line (10,10)-(20,20),4,bf,2: print dot(10,10); dot(11,11); dot(19,19); dot(20,20)
--- output
OK 
 4  2  2  4 
OK 

=== shape word as a string in capitals
args: -q
--- input
line (10,10)-(20,20),4,"BF": print dot(15,15)
--- output
OK 
 4 
OK 

=== bf right after the first comma uses the current colour
args: -q
--- input
pset (0,0),9: line (10,10)-(20,20),bf: print dot(10,10); dot(15,15)
--- output
OK 
 9  9 
OK 

=== mixed-case Bf with a fill colour
args: -q
--- input
line (10,10)-(20,20),4,Bf,3: print dot(10,10); dot(15,15)
--- output
OK 
 4  3 
OK 

=== styled box side
args: -q
--- input
line (0,10)-(31,10),1,b,0xff00: for i=0 to 20: print dot(i,10); : next: print
--- output
OK 
 1  1  1  1  1  1  1  1  0  0  0  0  0  0  0  0  1  1  1  1  1 
OK 

=== line -(x, y) starts at the last point
args: -q
--- input
pset (5,5),1: line -(8,5),3: print dot(5,5); dot(8,5); dot(9,5)
--- output
OK 
 3  3  0 
OK 

=== unknown shape word
args: -q
--- input
line (0,0)-(5,5),2,c
--- output
OK 
プログラムあるいは入力した式にエラーがあります 

=== view narrower than 17 fails
args: -q
--- input
view (0,0)-(16,100)
--- output
OK 
パラメータが不適当です 

=== view of width 17 is accepted
args: -q
--- input
view (0,0)-(17,100): print "ok"
--- output
OK 
ok
OK 

=== view with a fill and a border
args: -q
--- input
view (20,20)-(60,60),2,5: print dot(0,0); dot(-1,-1); dot(-2,-2); dot(40,40); dot(41,41)
--- output
OK 
 2  5  0  2  5 
OK 

=== window maps 0.5 to 320 in a 640-pixel view
args: -q
--- input
window (0,0)-(1,1): print mapx(0.5); mapx(1//2); mapy(1)
--- output
OK 
 320  320  479 
OK 

=== window with equal corners divides by zero
args: -q
--- input
window (1,1)-(1,1)
--- output
OK 
0 で除算をしました 

=== unknown screen mode
args: -q
--- input
screen 5
--- output
OK 
パラメータが不適当です 

=== color = (8, 0) in mode 1
args: -q
--- input
screen 1: color=(8,0)
--- output
OK 
パラメータが不適当です 

=== color = (8, 0) in mode 23
args: -q
--- input
color=(8,0): print "ok"
--- output
OK 
ok
OK 

=== color = with a colour above the packing
args: -q
--- input
color = (16, 0)
--- output
OK 
パラメータが不適当です 

=== huge coordinates are clamped and clipped
args: -q
--- input
line (-99999999999999999999,-5)-(99999999999999999999,5),3: print dot(0,0); dot(639,5); dot(320,0)
--- output
OK 
 3  0  3 
OK 

=== inverted line clipped at two edges
args: -q
--- input
line (700,500)-(-60,-260),3: print dot(200,0); dot(639,439); dot(400,200); dot(199,0)
--- output
OK 
 3  3  3  0 
OK 

=== a rational and a real coordinate; 0.5 rounds up
args: -q
--- input
pset (1//2*20, 3.5), 3: print dot(10,4); dot(10,3)
--- output
OK 
 3  0 
OK 

=== a string coordinate
args: -q
--- input
pset ("a",1)
--- output
OK 
パラメータが不適当です 

=== tile with two write planes: rows take bytes 3-4, 5-6, 1-2
args: -q
--- input
screen ,3: line (0,0)-(15,4),7,bf,"ABCDEF": for y=0 to 4: for x=0 to 15: print dot(x,y); : next: print: next
--- output
OK 
 3  3  3  3  3  3  3  3  3  3  3  3  3  3  3  3 
 3  3  0  0  0  2  1  1  0  3  0  0  0  2  1  3 
 3  3  0  0  0  3  2  1  0  3  0  0  0  3  2  3 
 3  3  0  0  0  0  2  1  0  3  0  0  0  0  2  3 
 3  3  3  3  3  3  3  3  3  3  3  3  3  3  3  3 
OK 

=== roll up by one row
args: -q
--- input
line (0,0)-(9,0),5: line (0,1)-(9,1),6: roll 1: print dot(0,0); dot(0,1); dot(0,479)
--- output
OK 
 6  0  0 
OK 

=== roll down by two rows
args: -q
--- input
line (0,0)-(9,0),5: roll -2: print dot(0,0); dot(0,2)
--- output
OK 
 0  5 
OK 

=== roll left by three pixels
args: -q
--- input
line (0,0)-(9,0),5: roll ,3: print dot(0,0); dot(6,0); dot(7,0)
--- output
OK 
 5  5  0 
OK 

=== roll right by three pixels
args: -q
--- input
line (0,0)-(9,0),5: roll ,-3: print dot(2,0); dot(3,0); dot(12,0)
--- output
OK 
 0  5  5 
OK 

=== roll by the view height clears it
args: -q
--- input
view (10,10)-(100,100): line (0,0)-(90,90),5,bf: roll 91: print dot(0,0); dot(90,90); dot(-1,-1)
--- output
OK 
 0  0  0 
OK 

=== roll 0 and roll , 0 do nothing
args: -q
--- input
line (0,0)-(9,0),5: roll 0: roll ,0: print dot(0,0)
--- output
OK 
 5 
OK 

=== roll needs integers
args: -q
--- input
roll 1.5
--- output
OK 
パラメータが不適当です 

=== cls 2 clears the view only
args: -q
--- input
view (10,10)-(100,100): pset (5,5),3: pset (-5,-5),2: cls 2: print dot(5,5); dot(-5,-5)
--- output
OK 
 0  2 
OK 

=== mode 0 draws every colour as 15
args: -q
--- input
screen 0: pset (1,1),3: print dot(1,1)
--- output
OK 
 15 
OK 

=== school mode: y upward from the view's bottom
args: -q
--- input
school: pset (0,0),4: print dot(0,0); mapy(0); mapy(10): pset(0,10),2: school 0: print dot(0,479); dot(0,469)
--- output
OK 
 4  0  10 
 4  2 
OK 

=== console leaves graphics mode
args: -q
--- input
pset (1,1),3: console: print dot(1,1)
--- output
OK 
 0 
OK 

=== a failing view leaves the whole screen as the view
args: -q
--- input
view (100,100)-(200,200): view (0,0)-(16,5)
print mapx(0); mapy(0)
--- output
OK 
パラメータが不適当です 
 0  0 
OK 
