file(REMOVE_RECURSE
  "libvtool.a"
)
