# Empty compiler generated dependencies file for vpackage.
# This may be replaced when dependencies are built.
