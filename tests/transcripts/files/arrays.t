=== a file array: information, elements, bounds, reopening
args: -q
--- input
open "A" as file1(9, 4) word 10
print file1(-1); file1(-2); file1(-3); file1(-4); file1(-5)
file1(9, 4) = 2^100: file1(0, 0) = "s": file1(3, 2) = -1/3
print file1(9, 4); file1(0, 0); file1(3, 2); file1(5, 1)
file1(1, 1) = 2^200
open "A" as file1: open "A" as file1(1)
open "A" as file2(1)
open "B" as file2(2^32)
open "B" as file2(1) word 541
open "B" as file2(2^31 / 1082)
open "B" as file2(1, -1)
open "A" as file1
print file1(9, 4); file1(-4); file1(-6)
open "A" as file1: print file1(10, 0)
open "A" as file1: print file1(0, 5)
open "A" as file1: print file1(2^32, 0)
open "A" as file1: print file1(-1, 0)
close file1: print file1(0, 0)
open "A" for create as file1(2): print file1(-1); file1(-4); file1(-5)
--- output
OK 
OK 
 49  10  4  9  4 
OK 
OK 
 1267650600228229401496703205376 s-0.3333333333333333333  0 
OK 
数値が大き過ぎます 
既にオープンされたファイル番号です 
そのファイルは既にあります 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
OK 
 1267650600228229401496703205376  9 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
配列の添数が不適当です 
オープンしていません 
 2  2  0 
OK 

=== a file array of a million slots is created sparse
args: -q
--- input
open "BIG" as file3(999, 999) word 100
file3(0, 0) = 1: file3(999, 999) = 2^1599+7: file3(500, 1) = -5
print file3(-1); file3(-4); file3(0, 0); file3(500, 1); file3(999, 999) - 2^1599; file3(400, 400)
close
open "BIG" as file3: print file3(999, 999) = 2^1599 + 7; file3(-2)
--- output
OK 
OK 
OK 
 999999  999  1 -5  7  0 
OK 
OK 
 1  100 
OK 

=== a damaged file array header is no array
args: -q
--- file X.TQD
XR\x03\x00\x00\x00\x06\x00\x04\x00\x01\x00\x00\x00\x00\x00
--- file Y.TQD
DR\x03\x00\x00\x00\x06\x00\x04\x00\x02\x00\x00\x00\x00\x00
--- file Z.TQD
DR\x01\x00\x00\x00\x06\x00\x04\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\xff\xff\x00\x00\x00\x00
--- input
open "X" as file1
open "Y" as file1
open "Z" as file2: print file2(0)
open "Z" as file2: print file2(1)
open "none" as file1
--- output
OK 
ファイルの型が違います 
ファイルの型が違います 
異常なデータを読み込みました 
データがもうありません 
オープン出来ません 

=== bounds whose slot count or size overflows 64 bits are refused
args: -q
--- input
open "W" as file1(2^32 - 1, 2^32 - 1)
open "W" as file1(2^32 - 1, 2^31 - 1) word 1
open "W" as file1(2^31 - 1, 2^32 - 1) word 1
print exist("W.TQD")
--- output
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
 0 
OK 

=== the bytes of a written file array: header, slot offsets, length
args: -q
--- input
open "A" as file1(2, 3) word 2
file1(1, 2) = 258: file1(2, 3) = -1
close file1
rename "A.TQD" to "A.BIN"
open "A.BIN" for input as #1: input #1, s: close
print len(s)
for i = 1 to 16: print asc(mid(s, i, 1)); : next: print
for i = 53 to 56: print asc(mid(s, i, 1)); : next: print
for i = 83 to 88: print asc(mid(s, i, 1)); : next: print
--- output
OK 
OK 
OK 
OK 
OK 
OK 
 88 
OK 
 68  82  11  0  0  0  6  0  4  0  3  0  0  0  0  0 
OK 
 1  0  2  1 
OK 
 1  128  1  0  0  0 
OK 
