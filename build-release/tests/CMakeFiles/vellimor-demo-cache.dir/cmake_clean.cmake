file(REMOVE_RECURSE
  "CMakeFiles/vellimor-demo-cache.dir/Demo/MakeDemoCache.cpp.o"
  "CMakeFiles/vellimor-demo-cache.dir/Demo/MakeDemoCache.cpp.o.d"
  "vellimor-demo-cache"
  "vellimor-demo-cache.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vellimor-demo-cache.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
