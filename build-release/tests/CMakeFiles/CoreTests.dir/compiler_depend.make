# Empty compiler generated dependencies file for CoreTests.
# This may be replaced when dependencies are built.
