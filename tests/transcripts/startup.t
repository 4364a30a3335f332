=== banner, word report and free text before the first prompt
--- input
--- output






                    TELVAR86v8.8c DOS/V用

                    
                    (C) The TELVAR developers
長変数のワード数は 540 (内部計算のワード数は 540)
未使用テキスト領域 ＝ 39655 バイト
OK 

=== -q leaves out the banner and the reports
args: -q
--- input
--- output
OK 

=== empty lines write nothing, not even OK
args: -q
--- input



--- output
OK 

=== a command tail naming a .tq file runs it, whatever the case of the extension
args: -q PROG.Tq
--- file prog.tq
10 print "run from the command line"
--- input
--- output
run from the command line
OK 

=== a quoted name is not given a run: the tail is executed as typed
args: -q "prog.tq"
--- file prog.tq
10 print 1
--- input
--- output
プログラムあるいは入力した式にエラーがあります 
