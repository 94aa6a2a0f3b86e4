
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/tests/Support/ByteWriter.cpp" "tests/CMakeFiles/vpackagewriter.dir/Support/ByteWriter.cpp.o" "gcc" "tests/CMakeFiles/vpackagewriter.dir/Support/ByteWriter.cpp.o.d"
  "/work/wt-issue11/tests/Support/CacheFixtures.cpp" "tests/CMakeFiles/vpackagewriter.dir/Support/CacheFixtures.cpp.o" "gcc" "tests/CMakeFiles/vpackagewriter.dir/Support/CacheFixtures.cpp.o.d"
  "/work/wt-issue11/tests/Support/ObjectDataWriter.cpp" "tests/CMakeFiles/vpackagewriter.dir/Support/ObjectDataWriter.cpp.o" "gcc" "tests/CMakeFiles/vpackagewriter.dir/Support/ObjectDataWriter.cpp.o.d"
  "/work/wt-issue11/tests/Support/PackageBuilders.cpp" "tests/CMakeFiles/vpackagewriter.dir/Support/PackageBuilders.cpp.o" "gcc" "tests/CMakeFiles/vpackagewriter.dir/Support/PackageBuilders.cpp.o.d"
  "/work/wt-issue11/tests/Support/PackageWriter.cpp" "tests/CMakeFiles/vpackagewriter.dir/Support/PackageWriter.cpp.o" "gcc" "tests/CMakeFiles/vpackagewriter.dir/Support/PackageWriter.cpp.o.d"
  "/work/wt-issue11/tests/Support/ScriptWriter.cpp" "tests/CMakeFiles/vpackagewriter.dir/Support/ScriptWriter.cpp.o" "gcc" "tests/CMakeFiles/vpackagewriter.dir/Support/ScriptWriter.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
