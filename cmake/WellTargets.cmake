# well_library(NAME DIR DEPS...): a library of every .cpp under DIR (recursively).
# A folder with no sources yet becomes an interface library, so the tree always configures.
function(well_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# well_tests(ROOT): every folder tests/platform/X becomes test_X linked with plat_X,
# every folder tests/game/X becomes test_game_X linked with game (and WELL_TEST_LIBS_X when set).
# Shared test helpers live in tests/support.
# Each test is labelled with its layer ("platform", "game"), except the suites
# that open a real window under Xvfb (Window, DesktopSmoke), labelled "window", so
# `ctest -LE window` runs everything that needs no display server. (One label
# a test: discovered tests cannot carry a list.)
function(well_tests root)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/support/*.cpp)
  foreach(layer platform game)
    file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${root}/${layer}/*)
    foreach(d ${dirs})
      if(NOT IS_DIRECTORY ${d})
        continue()
      endif()
      get_filename_component(leaf ${d} NAME)
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${d}/*.cpp)
      if(NOT srcs)
        continue()
      endif()
      if(layer STREQUAL platform)
        set(tname test_${leaf})
        set(lib plat_${leaf})
      else()
        set(tname test_game_${leaf})
        set(lib game)
      endif()
      add_executable(${tname} ${srcs} ${support})
      target_include_directories(${tname} PRIVATE ${CMAKE_SOURCE_DIR}/${root} ${HTTPLIB_INCLUDE_DIR})
      target_link_libraries(${tname} PRIVATE ${lib} ${WELL_TEST_LIBS_${leaf}} GTest::gtest GTest::gtest_main GTest::gmock ${HTTPLIB_LIBRARY})
      target_compile_definitions(${tname} PRIVATE WELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WELL_BINARY_DIR="${CMAKE_BINARY_DIR}")
      set(windowSuites "Window.*:DesktopSmoke.*")
      gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${windowSuites}"
                           PROPERTIES ENVIRONMENT "WELL_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS ${layer})
      gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 TEST_FILTER "${windowSuites}"
                           PROPERTIES ENVIRONMENT "WELL_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS window)
    endforeach()
  endforeach()
endfunction()

# well_benchmarks(ROOT): every ROOT/*.cpp becomes bench_<name>, linked with `game`
# unless WELL_BENCH_LIBS_<name> names the libraries it needs (a platform bench then
# builds while the game does not). Benchmarks may use the test helpers in tests/support.
function(well_benchmarks root)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*.cpp)
  foreach(s ${srcs})
    get_filename_component(n ${s} NAME_WE)
    add_executable(bench_${n} ${s})
    if(DEFINED WELL_BENCH_LIBS_${n})
      set(libs ${WELL_BENCH_LIBS_${n}})
    else()
      set(libs game)
    endif()
    target_include_directories(bench_${n} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${HTTPLIB_INCLUDE_DIR})
    target_link_libraries(bench_${n} PRIVATE ${libs} benchmark::benchmark ${HTTPLIB_LIBRARY})
    target_compile_definitions(bench_${n} PRIVATE WELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()
