# Helpers that keep the layout rules of the project enforced by the build.
#
# kestrav_core_library(name SOURCES ... DEPENDS ...)
#   A library that must stay free of Qt. The check at the end of the top-level
#   CMakeLists walks every core library's link closure and stops the configure
#   step when any Qt target or library turns up.
# kestrav_qt_library(name SOURCES ... DEPENDS ...)
#   A platform library that may use Qt (ui/, app/*/forms/).
# kestrav_test(name SOURCES ... DEPENDS ... [QT])
#   A GoogleTest program registered with CTest, test by test.

function(_kestrav_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder whose code is still to come builds as an empty library.
    set(ARG_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${ARG_SOURCES} "")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  # Eight files to a unit: a window library's file spends half its compile
  # time reading the Qt headers. Names local to a file (anonymous namespace,
  # static) must therefore differ from those of the other files of its
  # library.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

function(kestrav_core_library name)
  _kestrav_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KESTRAV_CORE_LIBRARIES ${name})
endfunction()

function(kestrav_qt_library name)
  _kestrav_library(${name} ${ARGN})
endfunction()

function(kestrav_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_QT)
    # Widget tests drive the dialogs with QTest's key and mouse events.
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  # A test file spends most of its compile time in the GoogleTest, Qt and
  # project headers it includes: the files of a test program are compiled
  # eight to a unit, so those headers are read once for eight files. Names
  # local to a test file must therefore differ from those of the other files
  # of its program (or come from one shared fixture header).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # The tests' own code is compiled with less optimisation and without debug
  # information: it runs once, a failed check names its file and line without
  # it, and the code it tests keeps the optimisation and line tables of the
  # programs.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:-O1;-g0>")
  target_compile_definitions(${name} PRIVATE
    KESTRAV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KESTRAV_PROGRAM_DIR="${CMAKE_BINARY_DIR}/bin")
  set(env "KESTRAV_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}")
  set(sanitizer_env "")
  if(KESTRAV_SANITIZE)
    # Qt keeps some allocations to the end of the process: leaks are not
    # what the sanitizer build looks for.
    set(sanitizer_env "ASAN_OPTIONS=detect_leaks=0" "UBSAN_OPTIONS=print_stacktrace=1")
    list(APPEND env ${sanitizer_env})
  endif()
  if(ARG_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    # The window tests also run whole, in one process, as a user's session
    # does: a test that leaves a window, a timer or a setting behind for the
    # next one fails here, where a process per test would hide it. It costs a
    # fraction of the per-test runs, which each start the application anew.
    add_test(NAME ${name}.whole COMMAND ${name})
    set(whole_env "KESTRAV_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}.whole"
        "QT_QPA_PLATFORM=offscreen" ${sanitizer_env})
    # One process runs every test of the program in turn, so it takes far
    # longer than the default limit for a single test allows.
    set_tests_properties(${name}.whole PROPERTIES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      ENVIRONMENT "${whole_env}"
      LABELS whole
      TIMEOUT 2400)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment of each discovered test. Handed to the discovery as a
  # test property, a list of several variables reaches CTest split up, and
  # only the first variable is set; so it is set by a file of our own that
  # CTest reads after the discovered tests (their names are in <name>_TESTS).
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

function(_kestrav_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(TARGET ${t})
      get_target_property(aliased ${t} ALIASED_TARGET)
      if(aliased)
        list(APPEND todo ${aliased})
      endif()
      get_target_property(type ${t} TYPE)
      set(props INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
      endif()
      foreach(p ${props})
        get_target_property(libs ${t} ${p})
        if(libs)
          foreach(l ${libs})
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
            list(APPEND todo ${l})
          endforeach()
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(kestrav_check_core_libraries)
  get_property(cores GLOBAL PROPERTY KESTRAV_CORE_LIBRARIES)
  foreach(core ${cores})
    _kestrav_link_closure(${core} closure)
    foreach(dep ${closure})
      if(dep MATCHES "(^|::)Qt[0-9]*" OR dep MATCHES "libQt[0-9]")
        message(FATAL_ERROR
          "Core library '${core}' links '${dep}'. Core libraries must stay free of Qt; "
          "put the Qt code in ui/ or app/<sub>/forms/.")
      endif()
    endforeach()
  endforeach()
endfunction()

# The sources of a folder are every .cpp in it; the tests of an area are every
# .cpp in tests/<area>/. Adding a file needs no edit of the build.
function(kestrav_folder_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()
