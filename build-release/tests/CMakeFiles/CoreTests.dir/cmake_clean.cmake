file(REMOVE_RECURSE
  "CMakeFiles/CoreTests.dir/Core/ArchiveTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/ArchiveTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/ArrayTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/ArrayTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/ConfigTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/ConfigTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/FeedbackTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/FeedbackTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/FileManagerTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/FileManagerTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/FormatTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/FormatTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/MallocTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/MallocTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/MapTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/MapTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/NameTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/NameTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/OutputDeviceTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/OutputDeviceTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/StartupTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/StartupTests.cpp.o.d"
  "CMakeFiles/CoreTests.dir/Core/StringTests.cpp.o"
  "CMakeFiles/CoreTests.dir/Core/StringTests.cpp.o.d"
  "CoreTests"
  "CoreTests.pdb"
  "CoreTests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/CoreTests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
