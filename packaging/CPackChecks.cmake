# Read by cpack before it packages: a package must come from an installed
# build, whose library lies in the user's data folder.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_ORVANTA_PORTABLE)
  message(FATAL_ERROR "This is a portable build, whose library lies beside the program (in /usr/bin once installed). "
                      "Configure the package build with -DORVANTA_PORTABLE=OFF, as scripts/package.sh does.")
endif()
