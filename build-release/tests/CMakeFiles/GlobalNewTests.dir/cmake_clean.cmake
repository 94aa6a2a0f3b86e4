file(REMOVE_RECURSE
  "CMakeFiles/GlobalNewTests.dir/GlobalNew/GlobalNewTests.cpp.o"
  "CMakeFiles/GlobalNewTests.dir/GlobalNew/GlobalNewTests.cpp.o.d"
  "CMakeFiles/GlobalNewTests.dir/__/Core/UnNew.cpp.o"
  "CMakeFiles/GlobalNewTests.dir/__/Core/UnNew.cpp.o.d"
  "GlobalNewTests"
  "GlobalNewTests.pdb"
  "GlobalNewTests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/GlobalNewTests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
