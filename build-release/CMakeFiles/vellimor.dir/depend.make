# Empty dependencies file for vellimor.
# This may be replaced when dependencies are built.
