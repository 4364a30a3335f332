=== paint inside a box up to its border colour
args: -q
--- input
line (10,10)-(20,20),7,b: paint (15,15),3,7: print dot(15,15); dot(11,11); dot(19,19); dot(10,10); dot(9,9); dot(21,15)
--- output
OK 
 3  3  3  7  0  0 
OK 

=== paint of a ring stays between the circles
args: -q
--- input
circle (100,100),50,7: circle (100,100),20,7: paint (100,60),4,7: print dot(100,60); dot(100,100); dot(100,140); dot(160,100); dot(60,100)
--- output
OK 
 4  0  4  0  4 
OK 

=== paint of an empty screen fills all of it
args: -q
--- input
paint (5,5),2: print dot(0,0); dot(639,479)
--- output
OK 
 2  2 
OK 

=== fill and border default to the current colour
args: -q
--- input
line (10,10)-(20,20),5,b: paint (15,15): print dot(15,15); dot(25,25)
--- output
OK 
 5  0 
OK 

=== a diagonal line bounds the fill (runs touch at corners only)
args: -q
--- input
line (0,0)-(639,479),7: paint (600,10),2,7: print dot(600,10); dot(10,400); dot(2,1); dot(1,2)
--- output
OK 
 2  0  7  0 
OK 

=== paint with a tile anchored to the screen
args: -q
--- input
line (0,0)-(639,479),7: t$=chr(0x55)+chr(0)+chr(0)+chr(0)+chr(0xaa)+chr(0)+chr(0)+chr(0): paint (600,10),t$,7: print dot(601,10); dot(600,10); dot(600,11); dot(601,11); dot(10,400)
--- output
OK 
 1  0  1  0  0 
OK 

=== a seed outside the view does nothing
args: -q
--- input
view (100,100)-(200,200): paint (-5,-5),3: paint (500,500),3: print dot(-5,-5); dot(0,0)
--- output
OK 
 0  0 
OK 

=== paint stays inside the view
args: -q
--- input
view (100,100)-(200,200): paint (5,5),3: print dot(0,0); dot(100,100); dot(-1,-1); dot(101,101)
--- output
OK 
 3  3  0  0 
OK 

=== a seed on the border colour fills nothing
args: -q
--- input
line (10,10)-(20,20),7,b: paint (10,15),3,7: print dot(10,15); dot(15,15)
--- output
OK 
 7  0 
OK 

=== paint with a bad border
args: -q
--- input
paint (5,5),3,"x"
--- output
OK 
パラメータが不適当です 
