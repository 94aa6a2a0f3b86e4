
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/Package/ScriptSerializer.cpp" "CMakeFiles/vpackage.dir/Package/ScriptSerializer.cpp.o" "gcc" "CMakeFiles/vpackage.dir/Package/ScriptSerializer.cpp.o.d"
  "/work/wt-issue11/Package/UnLinker.cpp" "CMakeFiles/vpackage.dir/Package/UnLinker.cpp.o" "gcc" "CMakeFiles/vpackage.dir/Package/UnLinker.cpp.o.d"
  "/work/wt-issue11/Package/UnPackageRecords.cpp" "CMakeFiles/vpackage.dir/Package/UnPackageRecords.cpp.o" "gcc" "CMakeFiles/vpackage.dir/Package/UnPackageRecords.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-issue11/build-release/CMakeFiles/vcore.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vplatform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
