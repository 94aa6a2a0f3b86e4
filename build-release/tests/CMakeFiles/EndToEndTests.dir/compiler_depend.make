# Empty compiler generated dependencies file for EndToEndTests.
# This may be replaced when dependencies are built.
