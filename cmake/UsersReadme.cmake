# cmake -DFROM=README.md -DTO=copy -P UsersReadme.cmake: writes the README
# that the packages install, made from the source tree's own. What only
# makes sense in the source tree (building, ./run, ./test, links into doc/)
# stands between the lines
#   <!-- source tree only -->
#   <!-- end of source tree only -->
# and is left out; what only the installed copy says stands inside a comment
#   <!-- installed only
#   -->
# whose two lines are left out, so that its text shows.
cmake_minimum_required(VERSION 3.16)
file(READ ${FROM} Text)

# cut_blocks(VARIABLE BEGIN END KEEP): every block from a BEGIN line to the
# next END line; with KEEP only its two marker lines go, else all of it.
function(cut_blocks Variable Begin End Keep)
  set(Rest "${${Variable}}")
  set(Out "")
  while(TRUE)
    string(FIND "${Rest}" "${Begin}\n" At)
    if(At EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${Rest}" 0 ${At} Before)
    string(LENGTH "${Begin}\n" BeginLength)
    math(EXPR Inside "${At} + ${BeginLength}")
    string(SUBSTRING "${Rest}" ${Inside} -1 Rest)
    string(FIND "${Rest}" "${End}\n" Stop)
    if(Stop EQUAL -1)
      message(FATAL_ERROR "${FROM}: \"${Begin}\" without \"${End}\"")
    endif()
    string(SUBSTRING "${Rest}" 0 ${Stop} Block)
    string(LENGTH "${End}\n" EndLength)
    math(EXPR After "${Stop} + ${EndLength}")
    string(SUBSTRING "${Rest}" ${After} -1 Rest)
    string(APPEND Out "${Before}")
    if(Keep)
      string(APPEND Out "${Block}")
    endif()
  endwhile()
  set(${Variable} "${Out}${Rest}" PARENT_SCOPE)
endfunction()

cut_blocks(Text "<!-- source tree only -->" "<!-- end of source tree only -->" FALSE)
cut_blocks(Text "<!-- installed only" "-->" TRUE)
# A block cut between two blank lines leaves three line ends in a row.
string(REGEX REPLACE "\n\n\n+" "\n\n" Text "${Text}")
file(WRITE ${TO} "${Text}")
