file(REMOVE_RECURSE
  "libvcore.a"
)
