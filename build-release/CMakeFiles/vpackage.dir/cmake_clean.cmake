file(REMOVE_RECURSE
  "CMakeFiles/vpackage.dir/Package/ScriptSerializer.cpp.o"
  "CMakeFiles/vpackage.dir/Package/ScriptSerializer.cpp.o.d"
  "CMakeFiles/vpackage.dir/Package/UnLinker.cpp.o"
  "CMakeFiles/vpackage.dir/Package/UnLinker.cpp.o.d"
  "CMakeFiles/vpackage.dir/Package/UnPackageRecords.cpp.o"
  "CMakeFiles/vpackage.dir/Package/UnPackageRecords.cpp.o.d"
  "libvpackage.a"
  "libvpackage.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vpackage.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
