# cmake -DFROM=text -DTO=copy -P CrLfText.cmake: writes a copy of a text
# file with CR LF line ends, whatever its own line ends are.
file(READ ${FROM} Text)
string(REGEX REPLACE "\r?\n" "\r\n" Text "${Text}")
file(WRITE ${TO} "${Text}")
