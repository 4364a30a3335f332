=== date$ has 21 characters; time$ before clr time counts from midnight of day 0 (a Thursday: 4 days)
args: -q
env: TELVAR_CLOCK=2026-03-05T09:07:03
--- input
print "|"; date$; "|"; len(date$)
print "|"; date; "|"
print "|"; time$; "|"; time; "|"
--- output
OK 
| 2026/ 3/ 5/  9:07:03| 21 
OK 
| 2026/ 3/ 5/  9:07:03|
OK 
| 105:07:03| 105:07:03|
OK 

=== clr time: time$ right after is two spaces, 0:00:00
args: -q
env: TELVAR_CLOCK=2026-03-05T09:07:03
--- input
clr time: print "|"; time$; "|"
t=time1000: print t>=0 and t<1000
--- output
OK 
|  0:00:00|
OK 
 1 
OK 

=== 1 January 2005 at midnight, a Saturday: 144 hours written with a leading 1
args: -q
env: TELVAR_CLOCK=2005-01-01T00:00:00
--- input
print "|"; date$; "|"
print "|"; time$; "|"
--- output
OK 
| 2005/ 1/ 1/  0:00:00|
OK 
| 144:00:00|
OK 

=== Hours below 10 of the day difference on a Sunday
args: -q
env: TELVAR_CLOCK=2026-03-01T07:00:09
--- input
print "|"; time$; "|"; date$; "|"
--- output
OK 
|  7:00:09| 2026/ 3/ 1/  7:00:09|
OK 

=== time1000 before any clr time counts milliseconds from midnight
args: -q
env: TELVAR_CLOCK=2026-03-05T09:07:03
--- input
t=time1000: print t>=32822990 and t<32825000
print peekw(0)
defseg=0x40: t=peekw(0x6c)+65536*peekw(0x6e): print t>=597524 and t<597560
--- output
OK 
 1 
OK 
 17748 
OK 
 1 
OK 

=== Across midnight: the tick count starts again, time$ and time1000 go on
args: -q
env: TELVAR_CLOCK=2026-03-05T23:59:59
--- input
clr time: repeat: t=time1000: until t>1100: print t<1500; "|"; time$; "|"; date$
--- output
OK 
 1 |  0:00:01| 2026/ 3/ 6/  0:00:00
OK 

=== TELVAR_CLOCK takes only the exact form YYYY-MM-DDTHH:MM:SS; any other is ignored
args: -q
env: TELVAR_CLOCK=2026-3-5T9:7:3
--- input
print date$=" 2026/ 3/ 5/  9:07:03"
--- output
OK 
 0 
OK 

=== TELVAR_CLOCK with a leading space or a sign is not the exact form either
args: -q
env: TELVAR_CLOCK=2026-03-05T+9:07:03
--- input
print date$=" 2026/ 3/ 5/  9:07:03"
--- output
OK 
 0 
OK 
