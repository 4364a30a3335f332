=== gprint moves the text position; gposx and gposy read it
args: -q
--- input
gprint "Hello";: print gposx; gposy: gprint: print gposx; gposy
--- output
OK 
 40  0 
 0  20 
OK 

=== 81 characters wrap after 80 to y = 20
args: -q
--- input
for i=1 to 81: gprint "a";: next: print gposx; gposy
--- output
OK 
 8  20 
OK 

=== printing past the last line rolls the view up
args: -q
--- input
view (0,0)-(199,99): for i=1 to 6: gprint "2": next: print gposy; dot(2,4); dot(2,84); dot(2,104)
--- output
OK 
 100  7  7  0 
OK 

=== x^2 at y = 20 draws the 2 at y = 11, one pitch right
args: -q
--- input
glocate 0,20: gprint "x^2";: print gposx; gposy: for y=11 to 26: for x=8 to 15: print dot(x,y); : next: print: next
--- output
OK 
 16  20 
 0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0 
 0  0  7  7  7  7  0  0 
 0  7  0  0  0  0  7  0 
 0  7  0  0  0  0  7  0 
 0  0  0  0  0  0  7  0 
 0  0  0  0  7  7  0  0 
 0  0  0  7  0  0  0  0 
 0  0  7  0  0  0  0  0 
 0  7  0  0  0  0  0  0 
 0  7  0  0  0  0  0  0 
 0  7  7  7  7  7  7  0 
 0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0 
OK 

=== x^2 at y = 0 is not raised
args: -q
--- input
gprint "x^2";: print dot(10,4); dot(10,-5)
--- output
OK 
 7 -1 
OK 

=== a^{12}_3: the lowered item starts at the raised item's x
args: -q
--- input
glocate 0,40: gprint "a^{12}_3";: print gposx; gposy
--- output
OK 
 16  40 
OK 

=== a backslash makes ^ ordinary
args: -q
--- input
gprint "\^";: print gposx: for y=0 to 5: for x=0 to 7: print dot(x,y); : next: print: next
--- output
OK 
 8 
 0  0  0  0  0  0  0  0 
 0  0  0  0  0  0  0  0 
 0  0  0  7  7  0  0  0 
 0  0  7  0  0  7  0  0 
 0  7  0  0  0  0  7  0 
 0  0  0  0  0  0  0  0 
OK 

=== the formula flag off prints the marks
args: -q
--- input
gsize ,,,,0: gprint "x^2";: print gposx
--- output
OK 
 24 
OK 

=== a tab at x = 0 moves to x = 64
args: -q
--- input
gprint chr(9);: print gposx: gprint "a";chr(9);: print gposx
--- output
OK 
 64 
 128 
OK 

=== gsize rounds down: 20 gives width 16, 0 gives height 16
args: -q
--- input
gsize 20,0: gprint "2";: print gposx: for x=0 to 15: print dot(x,4); : next: print
--- output
OK 
 8 
 0  0  0  0  7  7  7  7  7  7  7  7  0  0  0  0 
OK 

=== gsize above 64
args: -q
--- input
gsize 65
--- output
OK 
パラメータが不適当です 

=== gsize negative
args: -q
--- input
gsize -1
--- output
OK 
プログラムあるいは入力した式にエラーがあります 

=== gsize too wide for the view
args: -q
--- input
view (0,0)-(40,100): gsize 24
--- output
OK 
パラメータが不適当です 

=== gsize alone restores the defaults
args: -q
--- input
gsize 32,64,16,60,0: gsize: gprint "x^2";: print gposx; gposy
--- output
OK 
 16  0 
OK 

=== gsize with every argument omitted keeps the old values
args: -q
--- input
gsize 16,32,16,40,0: gsize ,,,,: gprint "x^2";: print gposx; gposy
--- output
OK 
 48  0 
OK 

=== gcolor -4 draws without clearing the cell
args: -q
--- input
line (0,0)-(7,15),2,bf: gcolor -4: gprint "2";: print dot(0,0); dot(2,4); gposx
--- output
OK 
 2  4  8 
OK 

=== an opaque cell clears its background
args: -q
--- input
line (0,0)-(7,15),2,bf: gcolor 4: gprint "2";: print dot(0,0); dot(2,4)
--- output
OK 
 0  4 
OK 

=== glocate limits the position to the view
args: -q
--- input
glocate 5000,5000: print gposx; gposy: glocate ,7: print gposx; gposy
--- output
OK 
 639  479 
 639  7 
OK 

=== glocate in school mode counts y from the bottom
args: -q
--- input
school: glocate 0,0: print gposy: school 0
--- output
OK 
 463 
OK 

=== chr(0x19) clears to the right edge
args: -q
--- input
line (0,0)-(639,30),3,bf: glocate 100,0: gprint chr(0x19);: print dot(99,5); dot(100,5); dot(639,19); dot(639,20)
--- output
OK 
 3  0  0  3 
OK 

=== a double-byte character takes two pitches
args: -q
--- input
gprint "漢";: print gposx
--- output
OK 
 16 
OK 

=== gcolor with a string
args: -q
--- input
gcolor "a"
--- output
OK 
パラメータが不適当です 

=== with the formula flag off a backslash is an ordinary character
args: -q
--- input
gsize ,,,,0: gprint "\^";: print gposx
--- output
OK 
 16 
OK 

=== key redraws the function-key line on the planes while graphics is active
args: -q
--- input
screen 23: line (0,380)-(639,400),1,bf: key 2,"zzzzz"
n=0: for y=384 to 399: for x=80 to 127: n=n+abs(dot(x,y)=7): next: next: print n
line (0,380)-(639,400),1,bf: gcolor -7: glocate 80,384: gprint "zzzzz";
n=0: for y=384 to 399: for x=80 to 127: n=n+abs(dot(x,y)=7): next: next: print n
--- output
OK 
OK 
 90 
OK 
OK 
 90 
OK 

=== a tab with horizontal pitch 0 stays at x = 0
args: -q
--- input
gsize ,,0: gprint "a";chr(9);"b";: print gposx
--- output
OK 
 0 
OK 

=== vertical pitch 0 below the view's last line: no endless roll
args: -q
--- input
gsize ,,,0: glocate 8,470: gprint "a";: print gposx; gposy
--- output
OK 
 8  470 
OK 

=== a_1^2 near the bottom: "1" cannot be lowered, "2" is raised from the restored y
args: -q
--- input
line (0,0)-(639,479),1,bf: glocate 0,460: gprint "a_1^2";: print dot(8,445); dot(8,452); gposx; gposy
--- output
OK 
 1  0  16  460 
OK 
