file(REMOVE_RECURSE
  "CMakeFiles/PackageTests.dir/Package/LinkerTests.cpp.o"
  "CMakeFiles/PackageTests.dir/Package/LinkerTests.cpp.o.d"
  "CMakeFiles/PackageTests.dir/Package/PackageTestSupport.cpp.o"
  "CMakeFiles/PackageTests.dir/Package/PackageTestSupport.cpp.o.d"
  "CMakeFiles/PackageTests.dir/Package/PackageWriterTests.cpp.o"
  "CMakeFiles/PackageTests.dir/Package/PackageWriterTests.cpp.o.d"
  "CMakeFiles/PackageTests.dir/Package/RealPackageTests.cpp.o"
  "CMakeFiles/PackageTests.dir/Package/RealPackageTests.cpp.o.d"
  "CMakeFiles/PackageTests.dir/Package/ScriptTests.cpp.o"
  "CMakeFiles/PackageTests.dir/Package/ScriptTests.cpp.o.d"
  "PackageTests"
  "PackageTests.pdb"
  "PackageTests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/PackageTests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
