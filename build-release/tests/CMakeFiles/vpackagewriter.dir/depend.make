# Empty dependencies file for vpackagewriter.
# This may be replaced when dependencies are built.
