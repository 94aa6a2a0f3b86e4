# Empty compiler generated dependencies file for ToolTests.
# This may be replaced when dependencies are built.
