file(REMOVE_RECURSE
  "CMakeFiles/ToolTests.dir/Tool/AnalyzeTests.cpp.o"
  "CMakeFiles/ToolTests.dir/Tool/AnalyzeTests.cpp.o.d"
  "CMakeFiles/ToolTests.dir/Tool/CrossRefTests.cpp.o"
  "CMakeFiles/ToolTests.dir/Tool/CrossRefTests.cpp.o.d"
  "CMakeFiles/ToolTests.dir/Tool/DamagedInputTests.cpp.o"
  "CMakeFiles/ToolTests.dir/Tool/DamagedInputTests.cpp.o.d"
  "ToolTests"
  "ToolTests.pdb"
  "ToolTests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/ToolTests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
