# Empty dependencies file for vtestsupport.
# This may be replaced when dependencies are built.
