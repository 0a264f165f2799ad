# The functions the build of Torvanel is written with (included by the
# top-level CMakeLists.txt).

# torvanel_generate_table(<tool> <file> COMMENT <text> SOURCES <file>...)
# A table written at build time: the program <tool> is built from SOURCES and
# run as `<tool> <path>`, writing ${PROJECT_BINARY_DIR}/generated/<file>, which
# the caller lists among a library's sources.
function(torvanel_generate_table tool file)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "COMMENT" "SOURCES")
    add_executable(${tool} ${arg_SOURCES})
    target_include_directories(${tool} PRIVATE ${PROJECT_SOURCE_DIR})
    add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/generated/${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
        COMMAND ${tool} ${PROJECT_BINARY_DIR}/generated/${file}
        DEPENDS ${tool}
        COMMENT "${arg_COMMENT}"
        VERBATIM)
endfunction()

# torvanel_add_test(<target> PREFIX <prefix> LABEL <label>
#     SOURCES <file>... LIBRARIES <library>...
#     [EXCLUDE <gtest pattern>...] [SLOW <gtest pattern>...]
#     [ENVIRONMENT <VAR=value>...] [TIMEOUT <seconds>])
# A GoogleTest program whose tests CTest finds by name, each named
# <prefix><suite>.<test>. EXCLUDE leaves tests out of CTest; SLOW gives
# the matching tests the label slow instead of LABEL.
function(torvanel_add_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;LABEL;TIMEOUT" "SOURCES;LIBRARIES;EXCLUDE;SLOW;ENVIRONMENT")
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    set(properties)
    if(arg_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_TIMEOUT)
        list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    # GoogleTest filters: "positive patterns-negative patterns", each list
    # joined by ':'; an empty positive list means every test.
    list(JOIN arg_EXCLUDE ":" excluded)
    set(left_out ${arg_EXCLUDE} ${arg_SLOW})
    list(JOIN left_out ":" left_out)
    gtest_discover_tests(${target} TEST_PREFIX "${arg_PREFIX}" TEST_FILTER "-${left_out}"
        PROPERTIES LABELS ${arg_LABEL} ${properties})
    if(arg_SLOW)
        list(JOIN arg_SLOW ":" slow)
        gtest_discover_tests(${target} TEST_PREFIX "${arg_PREFIX}" TEST_FILTER "${slow}-${excluded}"
            PROPERTIES LABELS slow ${properties})
    endif()
endfunction()

# torvanel_add_fuzzer(<target> SOURCES <file>... [LIBRARIES <library>...])
# A libFuzzer target (clang) with AddressSanitizer and UBSan, one of the
# target `fuzzers`, which the caller makes first.
function(torvanel_add_fuzzer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${target} ${arg_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    add_dependencies(fuzzers ${target})
endfunction()
