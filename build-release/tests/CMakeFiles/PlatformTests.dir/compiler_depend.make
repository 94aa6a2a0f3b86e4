# Empty compiler generated dependencies file for PlatformTests.
# This may be replaced when dependencies are built.
