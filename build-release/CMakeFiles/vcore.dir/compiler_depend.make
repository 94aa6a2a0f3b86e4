# Empty compiler generated dependencies file for vcore.
# This may be replaced when dependencies are built.
