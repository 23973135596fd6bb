# Helpers that keep the layering in the build: core libraries never see Qt, windows do.

# Adds a folder when it has a CMakeLists.txt, so parts of the program can be built one by one.
function(grova_add_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# A core library: plain C++20, UTF-8 inside. It must not link Qt; the Qt include folders are
# then unknown to it, so a core file that includes a Qt header fails to build.
function(grova_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES GROVA_CORE ON)
  set_property(GLOBAL APPEND PROPERTY GROVA_CORE_TARGETS ${name})
endfunction()

# Stops the configure when a core library links Qt, directly or through a library it links.
# Called once at the end of the root CMakeLists, when every target is known.
function(grova_check_core_targets)
  get_property(cores GLOBAL PROPERTY GROVA_CORE_TARGETS)
  foreach(core IN LISTS cores)
    set(pending ${core})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      # $<LINK_ONLY:x> and similar wrappers name the library inside them.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" current "${current}")
      if(current STREQUAL "" OR current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::" OR current MATCHES "libQt[0-9]")
        message(FATAL_ERROR "The core library ${core} links ${current}; core code must not use Qt.")
      endif()
      if(NOT TARGET ${current})
        continue()
      endif()
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        list(APPEND pending ${aliased})
        continue()
      endif()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
      get_target_property(imported ${current} IMPORTED)
      if(NOT imported)
        get_target_property(links ${current} LINK_LIBRARIES)
        if(links)
          list(APPEND pending ${links})
        endif()
      endif()
    endwhile()
  endforeach()
endfunction()

# A Qt library or program: every text crossing into Qt says its encoding.
function(grova_qt_target name)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                            QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_KEYWORDS)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

function(grova_qt_library name)
  add_library(${name} STATIC ${ARGN})
  grova_qt_target(${name})
endfunction()

# A GoogleTest program, registered with CTest. GUI tests run offscreen; every test learns
# where the program folder and the project's test data are, and carries its program's name as
# a label (the ThreadSanitizer preset runs the tests of chosen programs).
function(grova_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    GROVA_PROGRAM_DIR="${GROVA_PROGRAM_DIR}"
    GROVA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    GROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
