file(REMOVE_RECURSE
  "libvplatform.a"
)
