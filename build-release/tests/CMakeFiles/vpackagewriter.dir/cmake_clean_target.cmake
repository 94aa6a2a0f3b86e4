file(REMOVE_RECURSE
  "libvpackagewriter.a"
)
