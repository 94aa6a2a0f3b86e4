
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/Tool/RipCache.cpp" "CMakeFiles/vtool.dir/Tool/RipCache.cpp.o" "gcc" "CMakeFiles/vtool.dir/Tool/RipCache.cpp.o.d"
  "/work/wt-issue11/Tool/UnAnalyze.cpp" "CMakeFiles/vtool.dir/Tool/UnAnalyze.cpp.o" "gcc" "CMakeFiles/vtool.dir/Tool/UnAnalyze.cpp.o.d"
  "/work/wt-issue11/Tool/UnCrossRef.cpp" "CMakeFiles/vtool.dir/Tool/UnCrossRef.cpp.o" "gcc" "CMakeFiles/vtool.dir/Tool/UnCrossRef.cpp.o.d"
  "/work/wt-issue11/Tool/UnDump.cpp" "CMakeFiles/vtool.dir/Tool/UnDump.cpp.o" "gcc" "CMakeFiles/vtool.dir/Tool/UnDump.cpp.o.d"
  "/work/wt-issue11/Tool/UnExtraData.cpp" "CMakeFiles/vtool.dir/Tool/UnExtraData.cpp.o" "gcc" "CMakeFiles/vtool.dir/Tool/UnExtraData.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-issue11/build-release/CMakeFiles/vpackage.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vcore.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vplatform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
