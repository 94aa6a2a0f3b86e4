
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/Core/Platform/PosixConsole.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixConsole.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixConsole.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixDirectories.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixDirectories.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixDirectories.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixErrors.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixErrors.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixErrors.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixFileOps.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixFileOps.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixFileOps.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixFiles.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixFiles.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixFiles.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixFind.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixFind.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixFind.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixHeap.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixHeap.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixHeap.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixProcess.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixProcess.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixProcess.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixProcessor.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixProcessor.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixProcessor.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixSystem.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixSystem.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixSystem.cpp.o.d"
  "/work/wt-issue11/Core/Platform/PosixText.cpp" "CMakeFiles/vplatform.dir/Core/Platform/PosixText.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/PosixText.cpp.o.d"
  "/work/wt-issue11/Core/Platform/SharedCtrlEvents.cpp" "CMakeFiles/vplatform.dir/Core/Platform/SharedCtrlEvents.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/SharedCtrlEvents.cpp.o.d"
  "/work/wt-issue11/Core/Platform/SharedFind.cpp" "CMakeFiles/vplatform.dir/Core/Platform/SharedFind.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/SharedFind.cpp.o.d"
  "/work/wt-issue11/Core/Platform/SharedText.cpp" "CMakeFiles/vplatform.dir/Core/Platform/SharedText.cpp.o" "gcc" "CMakeFiles/vplatform.dir/Core/Platform/SharedText.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
