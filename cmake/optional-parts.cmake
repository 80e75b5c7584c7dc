# Parts of the build that playing does not need (the tests, the benchmarks, the JNI bridge), each chosen by
# a cache setting: ON builds it and stops the configure when what it needs is missing, OFF never builds
# it, AUTO (the default) builds it when what it needs is found. The game alone needs none of them.

function(zantic_optional_part name description)
  set(${name} AUTO CACHE STRING "${description}: ON, OFF, or AUTO (when what it needs is found)")
  set_property(CACHE ${name} PROPERTY STRINGS ON OFF AUTO)
endfunction()

# Sets ${name}_ENABLED in the caller from the setting and `found`; `needs` names what was looked for.
function(zantic_resolve_part name found needs)
  string(TOUPPER "${${name}}" choice)
  set(enabled OFF)
  if(choice STREQUAL "AUTO")
    if(found)
      set(enabled ON)
    else()
      message(STATUS "${name}: not built, as ${needs} is missing (scripts/setup developer installs it)")
    endif()
  elseif(${name})
    if(NOT found)
      message(FATAL_ERROR "${name} is ON but ${needs} is missing: run scripts/setup developer, or "
        "configure with -D${name}=OFF (or AUTO)")
    endif()
    set(enabled ON)
  endif()
  set(${name}_ENABLED ${enabled} PARENT_SCOPE)
endfunction()
