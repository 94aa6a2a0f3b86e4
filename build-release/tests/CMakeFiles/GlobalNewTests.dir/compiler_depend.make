# Empty compiler generated dependencies file for GlobalNewTests.
# This may be replaced when dependencies are built.
