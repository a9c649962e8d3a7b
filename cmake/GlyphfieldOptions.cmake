# Warning flags for the project's own targets. Third-party headers come in as system headers.
function(glyphfield_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(GLYPHFIELD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects the sources below the given folders (relative to the current source dir).
function(glyphfield_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Registers files a tool generates into the build's assets folder. Custom-command outputs are only
# visible to targets of their own directory, so each tool gets a small target that glyphfield_assets
# depends on.
function(glyphfield_generated_assets name)
  add_custom_target(${name}_assets DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY GLYPHFIELD_ASSET_TARGETS ${name}_assets)
endfunction()
