# Finding what the build needs; when something is missing, configuring stops
# with the Debian package that provides it (scripts/setup.sh installs them all).

# Stops unless found is true: what is missing and which package has it. A
# further argument is added to the message (how to build without it).
function(lexquill_require found what debian_package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: install the Debian package ${debian_package} "
      "(scripts/setup.sh installs everything the build needs). ${ARGN}")
  endif()
endfunction()

# PkgConfig::<prefix> for a pkg-config module.
function(lexquill_require_pkg_config prefix module debian_package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  lexquill_require(${prefix}_FOUND "pkg-config module ${module}" ${debian_package} ${ARGN})
endfunction()

# <target>, an imported target for a library found by its name and one header.
function(lexquill_require_library target library header debian_package)
  find_library(${target}_LIBRARY ${library})
  find_path(${target}_INCLUDE_DIR ${header})
  lexquill_require(${target}_LIBRARY "Library ${library}" ${debian_package})
  lexquill_require(${target}_INCLUDE_DIR "Header ${header}" ${debian_package})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${${target}_INCLUDE_DIR})
  target_link_libraries(${target} INTERFACE ${${target}_LIBRARY})
endfunction()
