# Empty dependencies file for PackageTests.
# This may be replaced when dependencies are built.
