=== copy of a 40-column text screen: narrow setup, every row, form feed, final reset; in order with lprint
args: -q --screen=40x10
--- input
lprint "あa";
cls
copy
lprint "end"
--- output
OK 
OK 
OK 
OK 
OK 
--- printer
あa\e@\e@\eM\x1CS\x03\x03\e3\x1E\el\x06\x0DOK                                      
copy                                    
                                        
                                        
                                        
                                        
                                        
                                        
                                        
   load " dir "* auto   list     run    
\x0C\e@\e@\eP\x1CS\x05\x05\e3\x1Eend

=== copy of a wide screen with a double-byte character; copy 2 in text mode; bad arguments
args: -q --screen=100x10
--- input
cls
print "漢x"
copy 2
copy -1
copy "a"
copy 1.5
--- output
OK 
OK 
漢x
OK 
OK 
パラメータが不適当です 
パラメータが不適当です 
パラメータが不適当です 
--- printer
\e@\e@\eg\e3\x18\el\x08\x0DOK                                                                                                  
print "\x1C&4A\x1C.x"                                                                                         
\x1C&4A\x1C.x                                                                                                 
OK                                                                                                  
copy 2                                                                                              
                                                                                                    
                                                                                                    
                                                                                                    
                                                                                                    
   load " dir "* auto   list     run    save " xref   append   edit   cont                          
\x0C\e@\e@\eP\x1CS\x05\x05\e3\x1E

=== llist, lprint and the printing twins reach the printer file
args: -q
--- input
10 print "a"
20 goto 10
llist
lxref
lprint 1; "b"
--- output
OK 
   10   print "a"
   20   goto 10
OK 
  10 : 20 ,
OK 
OK 
--- printer
   10   print "a"
   20   goto 10
  10 : 20 ,
 1 b

=== a printer file that cannot be opened: the message, and the interpreter goes on
args: -q
env: TELVAR_PRINTER=/nonexistent/dir/telvar.prn
--- input
lprint "a"
print 1
copy
lvlist
print 2
--- output
OK 
ディスク関係のエラーです 
 1 
OK 
ディスク関係のエラーです 
OK 
 2 
OK 

=== a printer command that exits: the message, no hang
args: -q
env: TELVAR_PRINTER=|true
--- input
10 for i=1 to 100000: lprint i: next
run
print 9
--- output
OK 
ディスク関係のエラーです in 10 
 9 
OK 

=== the Print Screen key (F12) with a printer that fails: no message, nothing stops
args: -q
env: TELVAR_PRINTER=/nonexistent/dir/telvar.prn
--- input
print 1
\e[24~print 2
--- output
OK 
 1 
OK 
 2 
OK 
