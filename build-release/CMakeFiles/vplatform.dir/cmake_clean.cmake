file(REMOVE_RECURSE
  "CMakeFiles/vplatform.dir/Core/Platform/PosixConsole.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixConsole.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixDirectories.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixDirectories.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixErrors.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixErrors.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixFileOps.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixFileOps.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixFiles.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixFiles.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixFind.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixFind.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixHeap.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixHeap.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixProcess.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixProcess.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixProcessor.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixProcessor.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixSystem.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixSystem.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixText.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/PosixText.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/SharedCtrlEvents.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/SharedCtrlEvents.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/SharedFind.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/SharedFind.cpp.o.d"
  "CMakeFiles/vplatform.dir/Core/Platform/SharedText.cpp.o"
  "CMakeFiles/vplatform.dir/Core/Platform/SharedText.cpp.o.d"
  "libvplatform.a"
  "libvplatform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vplatform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
