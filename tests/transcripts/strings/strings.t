=== cutting strings and packed values
args: -q
--- input
print left("abc",5);"|";right("abc",0);"|";mid("abc",4);"|"
print mid("abc",0)
print mid("abcdef",2,*), mid$("abcdef",2), left$("abc"), right$("abc")
print left(pack(1,2,3),2), mid(pack(1,2,3),4)
print mid(pack(1,2,3),5)
print left(12,1)
--- output
OK 
abc|||
OK 
パラメータが不適当です 
bcdef	b	a	c
OK 
( 1 , 2 )	()
OK 
パラメータが不適当です 
パラメータが不適当です 

=== asc, chr, len and spc
args: -q
--- input
print asc("A"), chr(65), chr$(16961), asc("")
print len(255), len("abc"), len(pack(1,2)), len(_X^2+1), len(0)
print len(1.5)
print spc(3);"|";spc$(0);"|"
print spc(1081)
print chr(1.5)
--- output
OK 
 65 	A	AB	 0 
OK 
 8 	 3 	 2 	 3 	 0 
OK 
パラメータが不適当です 
   ||
OK 
パラメータが不適当です 
パラメータが不適当です 

=== instr and instr2
args: -q
--- input
print instr("abcabc","c"), instr(4,"abcabc","c"), instr(0,"abc","c")
print instr2("hello","ol"), instr2(5,"hello","ol"), instr("abc","x")
print instr("abc","")
print instr(70000,"abc","c")
--- output
OK 
 3 	 6 	 3 
OK 
 3 	 5 	 0 
OK 
パラメータが不適当です 
パラメータが不適当です 

=== member of strings and packed values
args: -q
--- input
a$="a, (b,c) ,d"
for i=1 to 5:print "[";member(a$,i);"]";:next:print
print member(pack(1,"x",3),2)
print member(pack(1,2),3)
print member("abc",0)
--- output
OK 
OK 
[a][ (b,c)][][d][]
OK 
x
OK 
パラメータが不適当です 
パラメータが不適当です 

=== case and width conversion
args: -q
--- input
print upper("abc"), lower("ABC")
print zenkaku("ｶﾞ"), hankaku("ガ"), zenkaku("\")
print zenkaku("Abc 123"), hankaku("ＡＢＣ　ｘｙｚ")
print hankaku("パピプペポ")
print cutlspc("   ");"|";cutspc(" a b ");"|";cutlspc("  a b ");"|"
print upper(1)
--- output
OK 
ABC	abc
OK 
ガ	ｶﾞ	￥
OK 
Ａｂｃ　１２３	ABC xyz
OK 
ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ
OK 
|ab|a b |
OK 
パラメータが不適当です 

=== token strings and the type of a value
args: -q
--- input
print decode(encode("1+2"))
print val(encode("1+2")), len(encode("1+2"))
print decode("1+2")
print type(1/2), type(1//2), type(0), type("a"), type(pack()), type(_X), type(1+#i)
print attrib(0), attrib(1), attrib("abc"), attrib(-1.5)
--- output
OK 
1 + 2
OK 
 3 	 9 
OK 
パラメータが不適当です 
 3 	 2 	 1 	 5 	 6 	 7 	 4 
OK 
00	0001	8802	C005
OK 

=== missing commas and parentheses
args: -q
--- input
print left("abc" 1)
print mid("abc")
print member("abc")
--- output
OK 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 

