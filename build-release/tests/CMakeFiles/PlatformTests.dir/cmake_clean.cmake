file(REMOVE_RECURSE
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFileTests.cpp.o"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFileTests.cpp.o.d"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFindTests.cpp.o"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFindTests.cpp.o.d"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformProcessTests.cpp.o"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformProcessTests.cpp.o.d"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformTextTests.cpp.o"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformTextTests.cpp.o.d"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformWin32Tests.cpp.o"
  "CMakeFiles/PlatformTests.dir/Core/Platform/PlatformWin32Tests.cpp.o.d"
  "PlatformTests"
  "PlatformTests.pdb"
  "PlatformTests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/PlatformTests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
