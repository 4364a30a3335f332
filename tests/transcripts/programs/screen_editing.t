edit and the roll keys, checked on the screen.

=== edit lists the lines around a line and leaves the cursor on it
args: -q
--- input
10 print 1
20 print 2
30 print 3
40 print 4
50 print 5
60 print 6
70 print 7
80 print 8
90 print 9
100 print 10
110 print 11
120 print 12
130 print 13
140 print 14
150 print 15
edit 130
99
--- output
OK 
   30   print 3
   40   print 4
   50   print 5
   60   print 6
   70   print 7
   80   print 8
   90   print 9
  100   print 10
  110   print 11
  120   print 12
  130   print 13
  140   print 14
  150   print 15
--- screen
   30   print 3
   40   print 4
   50   print 5
   60   print 6
   70   print 7
   80   print 8
   90   print 9
  100   print 10
  110   print 11
  120   print 12
  130   99int 13
  140   print 14
  150   print 15

=== edit without a number takes the current line; an empty program gives OK
args: -q
--- input
new
edit
10 print 1
20 print 2
edit
x
--- output
OK 
OK 
OK 
   10   print 1
   20   print 2
--- screen
   10   print 1
   20   xrint 2

=== roll keys list the next and the previous program lines
args: -q
--- input
10 print 1
20 print 2
30 print 3
40 print 4
50 print 5
cls
list 30
\e[A\e[A\x1a\x1a\x17\x17\x17\x17
--- output
OK 
OK 
   30   print 3
OK 
   30   print 3
   40   print 4
   40   print 4
   50   print 5
   20   print 2   10   print 1
--- screen


   10   print 1
   20   print 2
   30   print 3
   40   print 4
   50   print 5

=== page forward and page back
args: -q
--- input
10 print 1
20 print 2
30 print 3
40 print 4
50 print 5
cls
list 20-30
\x03\e[5~
--- output
OK 
OK 
   20   print 2
   30   print 3
OK 
   30   print 3
   40   print 4
   50   print 5   10   print 1
   20   print 2
   30   print 3
   40   print 4
   50   print 5
--- screen
   10   print 1
   20   print 2
   30   print 3
   40   print 4
   50   print 5

