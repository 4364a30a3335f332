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
