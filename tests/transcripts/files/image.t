=== freeze and melt refusals
args: -q
--- input
freeze
10 rem
dim ema(10)
freeze
print exist("TQ.ICE")
melt "NONE"
open "X" for output as #1
melt
freeze "..\"
print exist("TQ.ICE")
--- output
OK 
save するプログラムがありません 
OK 
ＥＭＡ配列使用中はfreezeできません
OK 
 0 
OK 
ファイルがありません 
OK 
open 中のファイルがあります 
ＥＭＡ配列使用中はfreezeできません
OK 
 0 
OK 

=== freeze and melt in one session; the default name and extension
args: -q
--- input
10 print "x"
a = 1: freeze: print "went on"; a
a = 2
melt
print a; exist("TQ.ICE")
freeze "IMG": print exist("IMG.ICE"); exist("TQICE.$$$")
--- output
OK 
went on 1 
OK 
OK 
went on 1 
OK 
 1  1 
OK 
 1  0 
OK 
