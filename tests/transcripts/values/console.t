=== locate keeps the cursor inside the screen and the window; posx and posy read it
args: -q
--- input
locate 100,100 : print posx; posy
locate 5 : print posx
locate ,3 : print posy
locate 1 2
locate -1
locate 1.5
locate 3,4 : locate : print posx; posy
--- output
OK 
 79  23 
OK 
 5 
OK 
 3 
OK 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 
パラメータが不適当です 
 3  4 
OK 

=== cls takes 0 to 3
args: -q
--- input
cls 4
cls -1
cls 3 : print posy
--- output
OK 
パラメータが不適当です 
パラメータが不適当です 
 0 
OK 

=== console sets the text window; a bad argument restores the default window first
args: -q
--- input
console 0,4
console 2,10 : print posy
console 21
console 21,
console *,*,1 : locate 0,100 : print posy
console ,,0 : locate 0,100 : print posy
console 0,* : locate 0,100 : print posy
console : locate 0,100 : print posy
--- output
OK 
パラメータが不適当です 
 4 
OK 
パラメータが不適当です 
パラメータが不適当です 
 23 
OK 
 23 
OK 
 24 
OK 
 23 
OK 

=== key sets a function key text
args: -q
--- input
key 3,"abc"
key 0,"x"
key 11,"x"
key 1 "x"
key 1,2
--- output
OK 
OK 
パラメータが不適当です 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
パラメータが不適当です 

=== width evaluates its arguments, pause waits, beep and color
args: -q
--- input
width 80,25
width 1/0
pause 0
pause 1
pause 101
pause -1
beep : beep 0 : beep 1
color 7
color 70000
--- output
OK 
OK 
0 で除算をしました 
OK 
OK 
パラメータが不適当です 
パラメータが不適当です 
OK 
OK 
パラメータが不適当です 

=== the key-code constants
args: -q
--- input
print #up; #down; #left; #right
--- output
OK 
 72  80  75  77 
OK 

=== input$( reads keys, inkey$ takes the waiting key
args: -q
--- input
a$ = input$(3)
xyz
print a$
print input$(-2)
pq
print input$(1081)
print input$(0)
print inkey$;"|"
k
print inkey$;"|"
--- output
OK 
OK 
xyz
OK 
pq
OK 
パラメータが不適当です 

OK 
k|
OK 
|
OK 
