# Empty dependencies file for vellimor-demo-cache.
# This may be replaced when dependencies are built.
