
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/tests/Core/Platform/PlatformFileTests.cpp" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFileTests.cpp.o" "gcc" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFileTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/Platform/PlatformFindTests.cpp" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFindTests.cpp.o" "gcc" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformFindTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/Platform/PlatformProcessTests.cpp" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformProcessTests.cpp.o" "gcc" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformProcessTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/Platform/PlatformTextTests.cpp" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformTextTests.cpp.o" "gcc" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformTextTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/Platform/PlatformWin32Tests.cpp" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformWin32Tests.cpp.o" "gcc" "tests/CMakeFiles/PlatformTests.dir/Core/Platform/PlatformWin32Tests.cpp.o.d"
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
