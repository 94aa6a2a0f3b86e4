file(REMOVE_RECURSE
  "CMakeFiles/EndToEndTests.dir/EndToEnd/CacheTests.cpp.o"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/CacheTests.cpp.o.d"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/RealCacheTests.cpp.o"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/RealCacheTests.cpp.o.d"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/RunTests.cpp.o"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/RunTests.cpp.o.d"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/ToolRun.cpp.o"
  "CMakeFiles/EndToEndTests.dir/EndToEnd/ToolRun.cpp.o.d"
  "EndToEndTests"
  "EndToEndTests.pdb"
  "EndToEndTests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/EndToEndTests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
