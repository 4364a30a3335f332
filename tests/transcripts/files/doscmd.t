=== doscmd runs a command line through the shell in the current directory
args: -q
--- file HELLO.TXT
hi
--- input
print "before"; : doscmd "cat HELLO.TXT; echo 日本 >&2; exit 3"
doscmd "cat"
print 1
doscmd 1
doscmd "x" "y"
--- output
OK 
beforehi
日本
OK 
OK 
 1 
OK 
パラメータが不適当です 
プログラムあるいは入力した式にエラーがあります 
