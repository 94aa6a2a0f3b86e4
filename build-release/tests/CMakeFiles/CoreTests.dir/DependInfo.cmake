
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/tests/Core/ArchiveTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/ArchiveTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/ArchiveTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/ArrayTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/ArrayTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/ArrayTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/ConfigTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/ConfigTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/ConfigTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/FeedbackTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/FeedbackTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/FeedbackTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/FileManagerTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/FileManagerTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/FileManagerTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/FormatTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/FormatTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/FormatTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/MallocTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/MallocTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/MallocTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/MapTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/MapTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/MapTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/NameTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/NameTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/NameTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/OutputDeviceTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/OutputDeviceTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/OutputDeviceTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/StartupTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/StartupTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/StartupTests.cpp.o.d"
  "/work/wt-issue11/tests/Core/StringTests.cpp" "tests/CMakeFiles/CoreTests.dir/Core/StringTests.cpp.o" "gcc" "tests/CMakeFiles/CoreTests.dir/Core/StringTests.cpp.o.d"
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
