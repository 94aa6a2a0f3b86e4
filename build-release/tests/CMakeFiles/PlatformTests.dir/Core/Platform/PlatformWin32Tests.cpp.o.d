tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformWin32Tests.cpp.o: \
 /work/wt-issue11/tests/Core/Platform/PlatformWin32Tests.cpp \
 /usr/include/stdc-predef.h
