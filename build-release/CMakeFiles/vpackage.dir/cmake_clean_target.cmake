file(REMOVE_RECURSE
  "libvpackage.a"
)
