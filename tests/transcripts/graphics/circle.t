=== a circle of radius 1: the four axis points
args: -q
--- input
circle (10,10),1,3: for y=8 to 12: for x=8 to 12: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0 
 0  0  3  0  0 
 0  3  0  3  0 
 0  0  3  0  0 
 0  0  0  0  0 
OK 

=== a circle of radius 5
args: -q
--- input
circle (10,10),5,3: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  3  0  0  0  0  0  3  0  0  0 
 0  0  3  0  0  0  0  0  0  0  3  0  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  0  3  0  0  0  0  0  0  0  3  0  0 
 0  0  0  3  0  0  0  0  0  3  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== an ellipse with radii 4 and 2
args: -q
--- input
circle (10,10),(4,2),3: for y=7 to 13: for x=5 to 15: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0 
 0  0  3  3  3  3  3  3  3  0  0 
 0  3  3  0  0  0  0  0  3  3  0 
 0  3  0  0  0  0  0  0  0  3  0 
 0  3  3  0  0  0  0  0  3  3  0 
 0  0  3  3  3  3  3  3  3  0  0 
 0  0  0  0  0  0  0  0  0  0  0 
OK 

=== an ellipse with radii 2 and 4
args: -q
--- input
circle (10,10),(2,4),3: for y=5 to 15: for x=7 to 13: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0 
 0  0  3  3  3  0  0 
 0  3  3  0  3  3  0 
 0  3  0  0  0  3  0 
 0  3  0  0  0  3  0 
 0  3  0  0  0  3  0 
 0  3  0  0  0  3  0 
 0  3  0  0  0  3  0 
 0  3  3  0  3  3  0 
 0  0  3  3  3  0  0 
 0  0  0  0  0  0  0 
OK 

=== a quarter arc from 0 to 1.5708 runs counter-clockwise to the top
args: -q
--- input
circle (10,10),5,3,0,1.5708: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  3  3  3  0  0  0  0 
 0  0  0  0  0  0  0  0  0  3  0  0  0 
 0  0  0  0  0  0  0  0  0  0  3  0  0 
 0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== an arc with equal angles draws the whole circle
args: -q
--- input
circle (10,10),5,3,1,1: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  3  0  0  0  0  0  3  0  0  0 
 0  0  3  0  0  0  0  0  0  0  3  0  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  0  3  0  0  0  0  0  0  0  3  0  0 
 0  0  0  3  0  0  0  0  0  3  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== a filled circle
args: -q
--- input
circle (10,10),5,3,f,2: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  3  2  2  2  2  2  3  0  0  0 
 0  0  3  2  2  2  2  2  2  2  3  0  0 
 0  3  2  2  2  2  2  2  2  2  2  3  0 
 0  3  2  2  2  2  2  2  2  2  2  3  0 
 0  3  2  2  2  2  2  2  2  2  2  3  0 
 0  3  2  2  2  2  2  2  2  2  2  3  0 
 0  3  2  2  2  2  2  2  2  2  2  3  0 
 0  0  3  2  2  2  2  2  2  2  3  0  0 
 0  0  0  3  2  2  2  2  2  3  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== a filled sector from 0 to 1.5708
args: -q
--- input
circle (10,10),5,3,0,1.5708,"F",2: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  3  3  3  0  0  0  0 
 0  0  0  0  0  0  3  2  2  3  0  0  0 
 0  0  0  0  0  0  3  2  2  2  3  0  0 
 0  0  0  0  0  0  3  2  2  2  2  3  0 
 0  0  0  0  0  0  3  2  2  2  2  3  0 
 0  0  0  0  0  0  3  3  3  3  3  3  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== a filled sector with equal angles: outline and one radius
args: -q
--- input
circle (10,10),5,3,1,1,f,2: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  3  0  0  0  0  3  3  0  0  0 
 0  0  3  0  0  0  0  3  0  0  3  0  0 
 0  3  0  0  0  0  0  3  0  0  0  3  0 
 0  3  0  0  0  0  3  0  0  0  0  3  0 
 0  3  0  0  0  0  3  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  3  0 
 0  0  3  0  0  0  0  0  0  0  3  0  0 
 0  0  0  3  0  0  0  0  0  3  0  0  0 
 0  0  0  0  3  3  3  3  3  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== a negative angle: the arc below the centre
args: -q
--- input
circle (10,10),5,3,-1.5708,0: for y=4 to 16: for x=4 to 16: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  3  0  0 
 0  0  0  0  0  0  0  0  0  3  0  0  0 
 0  0  0  0  0  0  3  3  3  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== an arc on an ellipse
args: -q
--- input
circle (10,10),(6,3),3,0,3.1416: for y=6 to 14: for x=3 to 17: print dot(x,y); : next: print: next
--- output
OK 
 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  3  3  3  3  3  3  3  0  0  0  0 
 0  0  3  3  0  0  0  0  0  0  0  3  3  0  0 
 0  3  0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  3  0  0  0  0  0  0  0  0  0  0  0  3  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 
OK 

=== a window turns a circle into an ellipse
args: -q
--- input
window (0,0)-(639,239): circle (10,10),3,5: print dot(13,10); dot(10,9); dot(10,7)
--- output
OK 
 5  0  5 
OK 

=== a circle cut by the view
args: -q
--- input
view (10,10)-(100,100): circle (0,0),5,3,f,2: print dot(0,0); dot(1,1); dot(5,0); dot(0,5); dot(-1,0)
--- output
OK 
 2  2  3  3  0 
OK 

=== a radius of 0 draws nothing
args: -q
--- input
circle (10,10),0,3: print dot(10,10)
--- output
OK 
 0 
OK 

=== a figure wholly outside the view is skipped
args: -q
--- input
circle (-5000,-5000),3,2: circle (320,240),9999,2: print dot(0,0); dot(320,240)
--- output
OK 
 0  0 
OK 

=== circle with a bad colour
args: -q
--- input
circle (10,10),5,"a"
--- output
OK 
パラメータが不適当です 

=== circle with a string angle
args: -q
--- input
circle (10,10),5,3,"a",1
--- output
OK 
パラメータが不適当です 

=== f without a fill
args: -q
--- input
circle (10,10),5,3,f
--- output
OK 
プログラムあるいは入力した式にエラーがあります 

=== many arcs and sectors end
args: -q
--- input
for i=1 to 200: circle (320,240),(i mod 37)+1, 3, i/7, i/3: circle (300,200),((i mod 13)+1, (i mod 29)+2), 2, -i/5, i/11, f, 4: next: print "done"
--- output
OK 
done
OK 
