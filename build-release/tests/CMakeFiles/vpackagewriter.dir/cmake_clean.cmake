file(REMOVE_RECURSE
  "CMakeFiles/vpackagewriter.dir/Support/ByteWriter.cpp.o"
  "CMakeFiles/vpackagewriter.dir/Support/ByteWriter.cpp.o.d"
  "CMakeFiles/vpackagewriter.dir/Support/CacheFixtures.cpp.o"
  "CMakeFiles/vpackagewriter.dir/Support/CacheFixtures.cpp.o.d"
  "CMakeFiles/vpackagewriter.dir/Support/ObjectDataWriter.cpp.o"
  "CMakeFiles/vpackagewriter.dir/Support/ObjectDataWriter.cpp.o.d"
  "CMakeFiles/vpackagewriter.dir/Support/PackageBuilders.cpp.o"
  "CMakeFiles/vpackagewriter.dir/Support/PackageBuilders.cpp.o.d"
  "CMakeFiles/vpackagewriter.dir/Support/PackageWriter.cpp.o"
  "CMakeFiles/vpackagewriter.dir/Support/PackageWriter.cpp.o.d"
  "CMakeFiles/vpackagewriter.dir/Support/ScriptWriter.cpp.o"
  "CMakeFiles/vpackagewriter.dir/Support/ScriptWriter.cpp.o.d"
  "libvpackagewriter.a"
  "libvpackagewriter.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vpackagewriter.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
