# Empty dependencies file for vplatform.
# This may be replaced when dependencies are built.
