file(REMOVE_RECURSE
  "libvtestsupport.a"
)
