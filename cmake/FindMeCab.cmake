# MeCab, the Japanese morphological analyser: the imported target MeCab::MeCab.
# Its pkg-config file where the system has one, otherwise what mecab-config
# (Debian's libmecab-dev ships only that) says.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_MECAB QUIET mecab)
endif()
find_program(MECAB_CONFIG mecab-config)
if(MECAB_CONFIG)
  execute_process(COMMAND ${MECAB_CONFIG} --inc-dir OUTPUT_VARIABLE mecab_config_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${MECAB_CONFIG} --libs-only-L OUTPUT_VARIABLE mecab_config_libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^-L" "" mecab_config_libdir "${mecab_config_libdir}")
endif()
find_path(MECAB_INCLUDE_DIR mecab.h HINTS ${PC_MECAB_INCLUDE_DIRS} ${mecab_config_include})
find_library(MECAB_LIBRARY mecab HINTS ${PC_MECAB_LIBRARY_DIRS} ${mecab_config_libdir})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MeCab REQUIRED_VARS MECAB_LIBRARY MECAB_INCLUDE_DIR)
if(MeCab_FOUND AND NOT TARGET MeCab::MeCab)
  add_library(MeCab::MeCab UNKNOWN IMPORTED)
  set_target_properties(MeCab::MeCab PROPERTIES IMPORTED_LOCATION "${MECAB_LIBRARY}"
                                                INTERFACE_INCLUDE_DIRECTORIES "${MECAB_INCLUDE_DIR}")
endif()
mark_as_advanced(MECAB_INCLUDE_DIR MECAB_LIBRARY MECAB_CONFIG)
