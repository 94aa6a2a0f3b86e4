
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/tests/GlobalNew/GlobalNewTests.cpp" "tests/CMakeFiles/GlobalNewTests.dir/GlobalNew/GlobalNewTests.cpp.o" "gcc" "tests/CMakeFiles/GlobalNewTests.dir/GlobalNew/GlobalNewTests.cpp.o.d"
  "/work/wt-issue11/Core/UnNew.cpp" "tests/CMakeFiles/GlobalNewTests.dir/__/Core/UnNew.cpp.o" "gcc" "tests/CMakeFiles/GlobalNewTests.dir/__/Core/UnNew.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-issue11/build-release/tests/CMakeFiles/vtestsupport.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/tests/CMakeFiles/vpackagewriter.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vtool.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vpackage.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vcore.dir/DependInfo.cmake"
  "/work/wt-issue11/build-release/CMakeFiles/vplatform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
