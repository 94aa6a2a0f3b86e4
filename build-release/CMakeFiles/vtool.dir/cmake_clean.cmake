file(REMOVE_RECURSE
  "CMakeFiles/vtool.dir/Tool/RipCache.cpp.o"
  "CMakeFiles/vtool.dir/Tool/RipCache.cpp.o.d"
  "CMakeFiles/vtool.dir/Tool/UnAnalyze.cpp.o"
  "CMakeFiles/vtool.dir/Tool/UnAnalyze.cpp.o.d"
  "CMakeFiles/vtool.dir/Tool/UnCrossRef.cpp.o"
  "CMakeFiles/vtool.dir/Tool/UnCrossRef.cpp.o.d"
  "CMakeFiles/vtool.dir/Tool/UnDump.cpp.o"
  "CMakeFiles/vtool.dir/Tool/UnDump.cpp.o.d"
  "CMakeFiles/vtool.dir/Tool/UnExtraData.cpp.o"
  "CMakeFiles/vtool.dir/Tool/UnExtraData.cpp.o.d"
  "libvtool.a"
  "libvtool.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vtool.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
