# CMake generated Testfile for 
# Source directory: /work/wt-issue11
# Build directory: /work/wt-issue11/build-release
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("tests")
