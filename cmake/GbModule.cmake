# Helpers shared by every module so that a folder's CMakeLists stays a one-liner.

add_library(gb_warnings INTERFACE)
target_compile_options(gb_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

# gb_module(<target> [DEPS <targets>...] [SYSTEM_DEPS <targets>...])
# Builds every .cpp in the calling folder into one static library whose public
# include root is the repository root, so includes read "engine/core/Log.h".
function(gb_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE gb_warnings ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# gb_test(<name> DEPS <targets>...) builds every .cpp in the calling folder into
# test_<name> and registers each GoogleTest case as "<name>.<Suite>.<Case>".
function(gb_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} gb_test_main gb_warnings)
  gtest_discover_tests(test_${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT "GB_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# Adds every direct subfolder of <dir> that has a CMakeLists.txt, in name order.
function(gb_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# gb_bench(<name> SOURCES <files>... DEPS <targets>...) builds bench_<name>, run by ./dev bench.
function(gb_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark gb_warnings)
endfunction()
