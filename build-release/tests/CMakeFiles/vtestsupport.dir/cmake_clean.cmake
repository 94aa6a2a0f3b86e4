file(REMOVE_RECURSE
  "CMakeFiles/vtestsupport.dir/Support/TestEnvironment.cpp.o"
  "CMakeFiles/vtestsupport.dir/Support/TestEnvironment.cpp.o.d"
  "libvtestsupport.a"
  "libvtestsupport.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vtestsupport.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
