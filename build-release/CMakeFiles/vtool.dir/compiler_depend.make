# Empty compiler generated dependencies file for vtool.
# This may be replaced when dependencies are built.
