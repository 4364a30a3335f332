Editing commands: listing forms, line ranges with labels, delete, renum, new and revive, auto, vchg.

=== listing forms of lines
args: -q
--- input
10 print 1
130 :print 2
50 *start: print 1
20 a = 3.05 : b = .5
30 print +"x";a mod b
40 a = date$
60 if a then 100 else 200
70 locate ,1 : x = 0x1F + fnsq(2)
80 rem note
list
--- output
OK 
   10   print 1
   20   A=3.05:B=0.5
   30   print+"x";A@B
   40   A=date
   50   *Start:print 1
   60   if A then 100 else 200
   70   locate ,1:X=0x1f+fnSq(2)
   80   ' note
  130   :print 2
OK 

=== line ranges with numbers and labels
args: -q
--- input
10 print 1
50 *lbl: print 5
100 print 10
150 fn*f(x)
200 print 20
list -100
list 100-
list *lbl
list fnlbl-100
list 100-*f
list 60
list 200-100
--- output
OK 
   10   print 1
   50   *Lbl:print 5
  100   print 10
OK 
  100   print 10
  150   fnF(X)
  200   print 20
OK 
   50   *Lbl:print 5
OK 
   50   *Lbl:print 5
  100   print 10
OK 
  100   print 10
  150   fnF(X)
OK 
OK 
OK 

=== range errors
args: -q
--- input
10 print 1
list *none
list 0
list 10 20
delete -70000
list 10-*none
--- output
OK 
存在しない行番号(ラベル)を指定しました 
使えない行番号です 
プログラムあるいは入力した式にエラーがあります 
使えない行番号です 
存在しない行番号(ラベル)を指定しました 

=== delete ranges
args: -q
--- input
10 a
20 b
30 c
40 d
50 e
delete 100-
delete 25-28
delete
delete 20
list
delete 30-40
list
delete -10
list
--- output
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
OK 
   10   A
   30   C
   40   D
   50   E
OK 
OK 
   10   A
   50   E
OK 
OK 
   50   E
OK 

=== renum moves references with the lines
args: -q
--- input
10 goto 40
20 gosub 50 : restore 10
30 if a then 10 else 50
40 on error goto 20
50 return
renum 100, 20
list
renum
list
--- output
OK 
OK 
   10   goto 120
  100   gosub 130:restore 10
  110   if A then 10 else 130
  120   on error goto 100
  130   return
OK 
OK 
   10   goto 40
   20   gosub 50:restore 10
   30   if A then 10 else 50
   40   on error goto 20
   50   return
OK 

=== renum that cannot be done
args: -q
--- input
10 print
20 print
30 goto 99
renum
list
30 goto 10
renum 5, 20
renum 65530
renum 10, 40
list
--- output
OK 
存在しない行番号(ラベル)を指定しました 
   10   print
   20   print
   30   goto 99
OK 
できません 
できません 
できません 
   10   print
   20   print
   30   goto 10
OK 

=== new and revive
args: -q
--- input
10 a = 1
20 print a
new
list
revive
list
revive
list
--- output
OK 
OK 
OK 
OK 
   10   A=1
   20   print A
OK 
OK 
   10   A=1
   20   print A
OK 

=== auto offers numbers and existing lines
args: -q
--- input
20 print 2
auto 10
print 1

print 3
\x03list
--- output
OK 
OK 
   10   
   20   print 2
   30   
   40   
OK 
   10   print 1
   20   print 2
   30   print 3
OK 

=== auto continues after the last line
args: -q
--- input
10 print 1
auto
print 2
\x03list
--- output
OK 
OK 
   20   
   30   
OK 
   10   print 1
   20   print 2
OK 

=== vchg renames a variable
args: -q
--- input
10 a = 1 : b = a + 2
20 print a, aa, a%
30 rem a
vchg a to long_name
list
vchg 20, long_name, c
list
vchg a, b(
vchg 1, a
--- output
OK 
OK 
   10   Long_name=1:B=Long_name+2
   20   print Long_name,Aa,A%
   30   ' a
OK 
OK 
   10   Long_name=1:B=Long_name+2
   20   print C,Aa,A%
   30   ' a
OK 
型が違っています 
プログラムあるいは入力した式にエラーがあります 

