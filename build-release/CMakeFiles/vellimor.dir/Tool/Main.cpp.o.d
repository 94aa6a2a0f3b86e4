CMakeFiles/vellimor.dir/Tool/Main.cpp.o: /work/wt-issue11/Tool/Main.cpp \
 /usr/include/stdc-predef.h /work/wt-issue11/Core/Inc/Core.h \
 /work/wt-issue11/Core/Inc/CoreTypes.h /usr/include/c++/12/cstddef \
 /usr/include/x86_64-linux-gnu/c++/12/bits/c++config.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/os_defines.h \
 /usr/include/features.h /usr/include/features-time64.h \
 /usr/include/x86_64-linux-gnu/bits/wordsize.h \
 /usr/include/x86_64-linux-gnu/bits/timesize.h \
 /usr/include/x86_64-linux-gnu/sys/cdefs.h \
 /usr/include/x86_64-linux-gnu/bits/long-double.h \
 /usr/include/x86_64-linux-gnu/gnu/stubs.h \
 /usr/include/x86_64-linux-gnu/gnu/stubs-64.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/cpu_defines.h \
 /usr/include/c++/12/pstl/pstl_config.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stddef.h \
 /usr/include/c++/12/cstdint \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stdint.h /usr/include/stdint.h \
 /usr/include/x86_64-linux-gnu/bits/libc-header-start.h \
 /usr/include/x86_64-linux-gnu/bits/types.h \
 /usr/include/x86_64-linux-gnu/bits/typesizes.h \
 /usr/include/x86_64-linux-gnu/bits/time64.h \
 /usr/include/x86_64-linux-gnu/bits/wchar.h \
 /usr/include/x86_64-linux-gnu/bits/stdint-intn.h \
 /usr/include/x86_64-linux-gnu/bits/stdint-uintn.h \
 /work/wt-issue11/Core/Inc/UnFormat.h /usr/include/c++/12/cstdarg \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stdarg.h \
 /work/wt-issue11/Core/Inc/UnCheck.h /work/wt-issue11/Core/Inc/FMalloc.h \
 /work/wt-issue11/Core/Inc/TArray.h /usr/include/c++/12/new \
 /usr/include/c++/12/bits/exception.h /usr/include/c++/12/cstring \
 /usr/include/string.h \
 /usr/include/x86_64-linux-gnu/bits/types/locale_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/__locale_t.h \
 /usr/include/strings.h /work/wt-issue11/Core/Inc/FString.h \
 /work/wt-issue11/Core/Inc/UnString.h /work/wt-issue11/Core/Inc/UnName.h \
 /work/wt-issue11/Core/Inc/UnNames.inc /work/wt-issue11/Core/Inc/TMap.h \
 /work/wt-issue11/Core/Inc/FOutputDevice.h \
 /work/wt-issue11/Core/Inc/FOutputDeviceRedirector.h \
 /work/wt-issue11/Core/Inc/FOutputDeviceFile.h \
 /work/wt-issue11/Core/Inc/FOutputDeviceAnsiError.h \
 /work/wt-issue11/Core/Inc/FFeedbackContext.h \
 /work/wt-issue11/Core/Inc/FArchive.h \
 /work/wt-issue11/Core/Inc/FFileManager.h \
 /work/wt-issue11/Core/Inc/FConfigCache.h \
 /work/wt-issue11/Core/Inc/UnMem.h \
 /work/wt-issue11/Core/Inc/UnCoreGlobals.h \
 /work/wt-issue11/Core/Platform/Platform.h \
 /work/wt-issue11/Tool/RipCache.h
