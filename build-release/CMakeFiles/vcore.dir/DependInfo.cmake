
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-issue11/Core/Core.cpp" "CMakeFiles/vcore.dir/Core/Core.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/Core.cpp.o.d"
  "/work/wt-issue11/Core/FFeedbackContextAnsi.cpp" "CMakeFiles/vcore.dir/Core/FFeedbackContextAnsi.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/FFeedbackContextAnsi.cpp.o.d"
  "/work/wt-issue11/Core/FFileManagerError.cpp" "CMakeFiles/vcore.dir/Core/FFileManagerError.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/FFileManagerError.cpp.o.d"
  "/work/wt-issue11/Core/FFileManagerGeneric.cpp" "CMakeFiles/vcore.dir/Core/FFileManagerGeneric.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/FFileManagerGeneric.cpp.o.d"
  "/work/wt-issue11/Core/FFileManagerWindows.cpp" "CMakeFiles/vcore.dir/Core/FFileManagerWindows.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/FFileManagerWindows.cpp.o.d"
  "/work/wt-issue11/Core/FString.cpp" "CMakeFiles/vcore.dir/Core/FString.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/FString.cpp.o.d"
  "/work/wt-issue11/Core/UnArchive.cpp" "CMakeFiles/vcore.dir/Core/UnArchive.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnArchive.cpp.o.d"
  "/work/wt-issue11/Core/UnCheck.cpp" "CMakeFiles/vcore.dir/Core/UnCheck.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnCheck.cpp.o.d"
  "/work/wt-issue11/Core/UnConfig.cpp" "CMakeFiles/vcore.dir/Core/UnConfig.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnConfig.cpp.o.d"
  "/work/wt-issue11/Core/UnFormat.cpp" "CMakeFiles/vcore.dir/Core/UnFormat.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnFormat.cpp.o.d"
  "/work/wt-issue11/Core/UnMem.cpp" "CMakeFiles/vcore.dir/Core/UnMem.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnMem.cpp.o.d"
  "/work/wt-issue11/Core/UnName.cpp" "CMakeFiles/vcore.dir/Core/UnName.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnName.cpp.o.d"
  "/work/wt-issue11/Core/UnOutputDevice.cpp" "CMakeFiles/vcore.dir/Core/UnOutputDevice.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnOutputDevice.cpp.o.d"
  "/work/wt-issue11/Core/UnOutputDeviceAnsiError.cpp" "CMakeFiles/vcore.dir/Core/UnOutputDeviceAnsiError.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnOutputDeviceAnsiError.cpp.o.d"
  "/work/wt-issue11/Core/UnOutputDeviceFile.cpp" "CMakeFiles/vcore.dir/Core/UnOutputDeviceFile.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnOutputDeviceFile.cpp.o.d"
  "/work/wt-issue11/Core/UnOutputDeviceRedirector.cpp" "CMakeFiles/vcore.dir/Core/UnOutputDeviceRedirector.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnOutputDeviceRedirector.cpp.o.d"
  "/work/wt-issue11/Core/UnString.cpp" "CMakeFiles/vcore.dir/Core/UnString.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnString.cpp.o.d"
  "/work/wt-issue11/Core/UnTextFile.cpp" "CMakeFiles/vcore.dir/Core/UnTextFile.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnTextFile.cpp.o.d"
  "/work/wt-issue11/Core/UnVcWin32.cpp" "CMakeFiles/vcore.dir/Core/UnVcWin32.cpp.o" "gcc" "CMakeFiles/vcore.dir/Core/UnVcWin32.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-issue11/build-release/CMakeFiles/vplatform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
