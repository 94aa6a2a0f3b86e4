# CMake generated Testfile for 
# Source directory: /work/wt-issue11/tests
# Build directory: /work/wt-issue11/build-release/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt-issue11/build-release/tests/PlatformTests[1]_include.cmake")
include("/work/wt-issue11/build-release/tests/CoreTests[1]_include.cmake")
include("/work/wt-issue11/build-release/tests/PackageTests[1]_include.cmake")
include("/work/wt-issue11/build-release/tests/ToolTests[1]_include.cmake")
include("/work/wt-issue11/build-release/tests/EndToEndTests[1]_include.cmake")
include("/work/wt-issue11/build-release/tests/GlobalNewTests[1]_include.cmake")
