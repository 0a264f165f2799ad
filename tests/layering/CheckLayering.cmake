# Checks what each folder of the tree includes:
#   analysis/  the standard library and analysis/ only;
#   ui/        no Qt header, neither directly nor through a header of the tree,
#              and nothing of platform/internal/;
#   cli/       nothing of platform/ or ui/;
#   platform/  its public headers (those beside its sources, which ui/
#              includes) nothing of platform/internal/: the layer's insides
#              stay behind them.
# Usage: cmake -DROOT=<tree> [-DONLY=analysis|ui|cli|platform] -P CheckLayering.cmake
# Fails, naming each file and include, when a rule is broken.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    message(FATAL_ERROR "CheckLayering: ROOT is not set")
endif()

set(broken 0)

function(refuse file line why)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    message("${shown}: ${line}: ${why}")
    set(broken 1 PARENT_SCOPE)
endfunction()

# The include lines of a file, one list entry each ("<x>" or "\"x\"").
function(includes_of file out)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    set(found)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*$" "\\1" target "${line}")
        list(APPEND found "${target}")
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(sources_of folder out)
    file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Whether a header of the tree reaches a Qt header through its includes;
# the chain is returned in `chain`.
function(reaches_qt header seen out chain_out)
    set(${out} FALSE PARENT_SCOPE)
    if(NOT EXISTS ${ROOT}/${header})
        return()
    endif()
    includes_of(${ROOT}/${header} targets)
    foreach(target IN LISTS targets)
        if(target MATCHES "^<Q")
            set(${out} TRUE PARENT_SCOPE)
            set(${chain_out} "${header} -> ${target}" PARENT_SCOPE)
            return()
        endif()
        if(target MATCHES "^\"(.*)\"$")
            set(inner ${CMAKE_MATCH_1})
            if(NOT inner IN_LIST seen)
                set(next_seen ${seen} ${inner})
                reaches_qt(${inner} "${next_seen}" hit chain)
                if(hit)
                    set(${out} TRUE PARENT_SCOPE)
                    set(${chain_out} "${header} -> ${chain}" PARENT_SCOPE)
                    return()
                endif()
            endif()
        endif()
    endforeach()
endfunction()

# The rule of one folder on one include; sets `why` when the include breaks it.
function(rule_of folder target why_out)
    set(why "")
    if(folder STREQUAL "analysis")
        # Standard library headers have neither a folder nor an extension.
        if(NOT target MATCHES "^\"analysis/" AND NOT target MATCHES "^<[a-z_0-9]+>$")
            set(why "analysis/ includes only the standard library and analysis/")
        endif()
    elseif(folder STREQUAL "ui")
        if(target MATCHES "^\"platform/internal/")
            set(why "ui/ includes nothing of platform/internal/")
        elseif(target MATCHES "^<Q")
            set(why "ui/ includes no Qt header")
        elseif(target MATCHES "^\"(.*)\"$")
            reaches_qt(${CMAKE_MATCH_1} "${CMAKE_MATCH_1}" hit chain)
            if(hit)
                set(why "ui/ includes no Qt header (${chain})")
            endif()
        endif()
    elseif(folder STREQUAL "cli")
        if(target MATCHES "^\"(platform|ui)/")
            set(why "cli/ includes nothing of platform/ or ui/")
        endif()
    elseif(folder STREQUAL "platform")
        if(target MATCHES "^\"platform/internal/")
            set(why "a public header of platform/ includes nothing of platform/internal/")
        endif()
    endif()
    set(${why_out} "${why}" PARENT_SCOPE)
endfunction()

foreach(folder analysis ui cli platform)
    if(ONLY AND NOT ONLY STREQUAL folder)
        continue()
    endif()
    if(folder STREQUAL "platform")
        # The public headers alone: platform/*.h, not platform/internal/.
        file(GLOB files ${ROOT}/platform/*.h)
    else()
        sources_of(${folder} files)
    endif()
    foreach(file IN LISTS files)
        includes_of(${file} targets)
        foreach(target IN LISTS targets)
            rule_of(${folder} "${target}" why)
            if(why)
                refuse(${file} "${target}" "${why}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(broken)
    message(FATAL_ERROR "CheckLayering: includes across the layers")
endif()
