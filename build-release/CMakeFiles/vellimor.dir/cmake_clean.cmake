file(REMOVE_RECURSE
  "CMakeFiles/vellimor.dir/Core/UnNew.cpp.o"
  "CMakeFiles/vellimor.dir/Core/UnNew.cpp.o.d"
  "CMakeFiles/vellimor.dir/Tool/Main.cpp.o"
  "CMakeFiles/vellimor.dir/Tool/Main.cpp.o.d"
  "vellimor"
  "vellimor.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vellimor.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
