Machine-code routines, assembled by hand. Each file section holds the
bytes of one routine (the file gets a line feed after them, which no routine
reaches). The routines:

add.tqb:
; add.tqb: c% = a% + b% for call r%(a%, b%, c%) (non-negative values: short
; variables hold sign and magnitude). ES = the array's segment, the argument
; pointer table at ES:0080h holds offset and segment of each variable.
;   1E              push ds
;   26 C5 36 80 00  lds si, es:[0080h]
;   8B 04           mov ax, [si]
;   1F              pop ds
;   1E              push ds
;   26 C5 36 84 00  lds si, es:[0084h]
;   03 04           add ax, [si]
;   1F              pop ds
;   1E              push ds
;   26 C5 36 88 00  lds si, es:[0088h]
;   89 04           mov [si], ax
;   1F              pop ds
;   CB              retf

copy.tqb:
; copy.tqb: y = x for call q%(x, y), x and y long variables: header word
; and length words.
;   1E              push ds
;   06              push es
;   26 C5 36 80 00  lds si, es:[0080h]
;   26 C4 3E 84 00  les di, es:[0084h]
;   8B 0C           mov cx, [si]
;   81 E1 FF 03     and cx, 03FFh
;   41              inc cx
;   FC              cld
;   F3 A5           rep movsw
;   07              pop es
;   1F              pop ds
;   CB              retf

param.tqb:
; param.tqb: the five words of the parameter block (ES:0040h) into the five
; short variables of the call.
;   1E              push ds
;   BB 00 00        mov bx, 0
;   BF 80 00        mov di, 0080h
; next:
;   26 8B 47 40     mov ax, es:[bx+40h]
;   26 C5 35        lds si, es:[di]
;   89 04           mov [si], ax
;   83 C3 02        add bx, 2
;   83 C7 04        add di, 4
;   83 FB 0A        cmp bx, 10
;   72 EC           jb next
;   1F              pop ds
;   CB              retf

hello.tqb:
; hello.tqb: prints through interrupt 21h.
;   1E              push ds
;   0E              push cs
;   1F              pop ds
;   BA 12 01        mov dx, 0112h       ; msg
;   B4 09           mov ah, 09h
;   CD 21           int 21h             ; string up to "$"
;   B2 21           mov dl, "!"
;   B4 02           mov ah, 02h
;   CD 21           int 21h             ; one character
;   1F              pop ds
;   CB              retf
; msg: "Hello$"

loop.tqb:
;   EB FE           here: jmp here

halt.tqb:
;   F4              hlt

bad.tqb:
;   0F FF           (no such instruction)

int13.tqb:
;   CD 13           int 13h             ; not served
;   CB              retf

ticks.tqb:
; ticks.tqb: interrupt 1Ah, 16h and 21h services into short variables
; call k%(hi%, ver%, zf%): hi% = high word of the tick count, ver% = DOS version
; (AL major), zf% = 1 when no key waits.
;   1E              push ds
;   B4 00           mov ah, 00h
;   CD 1A           int 1Ah             ; CX:DX ticks
;   26 C5 36 80 00  lds si, es:[0080h]
;   89 0C           mov [si], cx
;   1F              pop ds
;   1E              push ds
;   B4 30           mov ah, 30h
;   CD 21           int 21h             ; AL major version
;   B4 00           mov ah, 0
;   26 C5 36 84 00  lds si, es:[0084h]
;   89 04           mov [si], ax
;   1F              pop ds
;   1E              push ds
;   B4 01           mov ah, 01h
;   CD 16           int 16h             ; ZF set: no key
;   B8 00 00        mov ax, 0
;   75 01           jnz store
;   40              inc ax
; store:
;   26 C5 36 88 00  lds si, es:[0088h]
;   89 04           mov [si], ax
;   1F              pop ds
;   CB              retf

out.tqb: interrupt 21h AH=02h gives the character back in AL, as DOS does
; call o%(r%): r% = AX after the call
;   B2 41           mov dl, "A"
;   B8 00 02        mov ax, 0200h
;   CD 21           int 21h             ; AL = "A"
;   1E              push ds
;   26 C5 36 80 00  lds si, es:[0080h]
;   89 04           mov [si], ax
;   1F              pop ds
;   CB              retf

r100.tqb: 100 bytes, CB (retf) then 98 letters A and a line feed.

=== Adding two short variables; the routine sees their addresses
args: -q
--- file add.tqb
\x1E\x26\xC5\x36\x80\x00\x8B\x04\x1F\x1E\x26\xC5\x36\x84\x00\x03\x04\x1F\x1E\x26\xC5\x36\x88\x00\x89\x04\x1F\xCB
--- input
dim r%(199): a%=1200: b%=34: c%=0
bload "add", r%(a%, b%, c%): print c%
call r%(a%, b%, c%): print c%
call r%(b%, b%, a%): print a%
--- output
OK 
OK 
 0 
OK 
 1234 
OK 
 68 
OK 

=== Copying a long variable
args: -q
--- file copy.tqb
\x1E\x06\x26\xC5\x36\x80\x00\x26\xC4\x3E\x84\x00\x8B\x0C\x81\xE1\xFF\x03\x41\xFC\xF3\xA5\x07\x1F\xCB
--- input
dim q%(199): bload "copy", q%(): x=-2^100-1: call q%(x, y): print y
x="text": call q%(x, z#): print z#
--- output
OK 
-1267650600228229401496703205377 
OK 
text
OK 

=== The parameter block: long size, entry size, stack-top word, point, constants segment
args: -q
--- file param.tqb
\x1E\xBB\x00\x00\xBF\x80\x00\x26\x8B\x47\x40\x26\xC5\x35\x89\x04\x83\xC3\x02\x83\xC7\x04\x83\xFB\x0A\x72\xEC\x1F\xCB
--- input
dim p%(199): bload "param", p%(): call p%(v1%, v2%, v3%, v4%, v5%): print v1%; v2%; v3%; v4%; v5%
word 100: point 6: dim p%(199): bload "param", p%(): call p%(v1%, v2%, v3%, v4%, v5%): print v1%; v2%; v4%
--- output
OK 
 1082  1088  2944  4  10213 
OK 
長変数のワード数は 100 (内部計算のワード数は 540)
小数部のワード数は 6 (10進での表示桁数は 28)
 202  1088  6 
OK 

=== Printing through interrupt 21h
args: -q
--- file hello.tqb
\x1E\x0E\x1F\xBA\x12\x01\xB4\x09\xCD\x21\xB2\x21\xB4\x02\xCD\x21\x1F\xCB\x48\x65\x6C\x6C\x6F\x24
--- input
dim h%(199): bload "hello.tqb", h%(): call h%(): print "|"
--- output
OK 
Hello!|
OK 

=== Character output through interrupt 21h returns the character in AL
args: -q
--- file out.tqb
\xB2\x41\xB8\x00\x02\xCD\x21\x1E\x26\xC5\x36\x80\x00\x89\x04\x1F\xCB
--- input
dim o%(199): r%=0: bload "out", o%(r%): call o%(r%): print hex(r%)
--- output
OK 
A0241
OK 

=== Clock, version and keyboard services
args: -q
env: TELVAR_CLOCK=2026-03-05T09:07:03
--- file ticks.tqb
\x1E\xB4\x00\xCD\x1A\x26\xC5\x36\x80\x00\x89\x0C\x1F\x1E\xB4\x30\xCD\x21\xB4\x00\x26\xC5\x36\x84\x00\x89\x04\x1F\x1E\xB4\x01\xCD\x16\xB8\x00\x00\x75\x01\x40\x26\xC5\x36\x88\x00\x89\x04\x1F\xCB
--- input
dim k%(199): bload "ticks", k%(): call k%(hi%, ver%, zf%): print hi%; ver%
--- output
OK 
 9  6 
OK 

=== A routine that runs away is stopped by the instruction limit; halt, a bad opcode and unserved interrupts end it
args: -q
--- file loop.tqb
\xEB\xFE
--- file halt.tqb
\xF4
--- file bad.tqb
\x0F\xFF
--- file int13.tqb
\xCD\x13\xCB
--- input
dim l%(199): bload "loop", l%(): call l%(): print "not reached"
print "next"
bload "halt", l%(): call l%()
bload "bad", l%(): call l%()
bload "int13", l%(): call l%()
10 dim l%(199): bload "loop", l%(): call l%()
run
--- output
OK 
できません 
next
OK 
できません 
できません 
できません 
できません in 10 

=== Room: upper bound 199 takes 100 bytes, 150 does not; files and arrays that do not serve
args: -q
--- file r100.tqb
\xCBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA
--- input
dim r%(199): bload "r100", r%(): print "loaded"
call r%(): print "returned"
dim s%(150): bload "r100", s%()
dim t%(112): bload "r100", t%()
bload "nothing", r%()
bload "", r%()
bload "r100"
bload "r100", x
bload "r100", u%()
bload "r100.tqb", r%(1)
--- output
OK 
loaded
OK 
returned
OK 
配列のサイズが小さすぎます 
配列のサイズが小さすぎます 
オープン出来ません 
オープン出来ません 
プログラムあるいは入力した式にエラーがあります 
プログラムあるいは入力した式にエラーがあります 
未定義変数、配列を参照しました 
プログラムあるいは入力した式にエラーがあります 

=== call: arrays not loaded, arguments that are no variables, an empty argument keeps its slot
args: -q
--- file add.tqb
\x1E\x26\xC5\x36\x80\x00\x8B\x04\x1F\x1E\x26\xC5\x36\x84\x00\x03\x04\x1F\x1E\x26\xC5\x36\x88\x00\x89\x04\x1F\xCB
--- input
dim n%(199): call n%()
call m%()
call x
x1%=1: x2%=2: x3%=3: dim r%(199): bload "add", r%(x1%, x2%, x3%): defseg=varptr(r%(0))\65536
call r%(1)
print peekw(0x84)=varptr(x2%) mod 65536; peekw(0x86)=varptr(x2%)\65536
a%=5: c%=0: call r%(a%, , c%): print c%; peekw(0x84)=varptr(x2%) mod 65536
word 100: call r%()
dim r%(199): call r%()
--- output
OK 
未定義のユーザー・ルーチンです 
未定義変数、配列を参照しました 
プログラムあるいは入力した式にエラーがあります 
OK 
プログラムあるいは入力した式にエラーがあります 
 1  1 
OK 
 7  1 
OK 
長変数のワード数は 100 (内部計算のワード数は 540)
未定義変数、配列を参照しました 
未定義のユーザー・ルーチンです 
