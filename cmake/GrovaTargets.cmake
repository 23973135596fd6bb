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
  set_target_properties(${name} PROPERTIES GROVA_CORE ON GROVA_CORE_FILES "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY GROVA_CORE_TARGETS ${name})
endfunction()

# A core library of headers only (constants shared across the core), named with its headers:
# the same rules and checks as grova_core_library.
function(grova_core_header_library name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES GROVA_CORE ON GROVA_CORE_FILES "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY GROVA_CORE_TARGETS ${name})
endfunction()

# Stops the configure when one of `files` includes a header whose path matches `forbidden` (a
# regular expression over the include's path), unless it lies in the folder `own`.
function(grova_check_includes who files forbidden own)
  foreach(path IN LISTS files)
    file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(included MATCHES "${forbidden}" AND (own STREQUAL "" OR NOT included MATCHES "^${own}/"))
        message(FATAL_ERROR "${path} (${who}) includes ${included}.")
      endif()
    endforeach()
  endforeach()
endfunction()

# Stops the configure when a file of a core library (its sources, the header beside each
# source, the headers of a header library) includes a header of the Qt side: the application,
# the windows, the platform layer, the plot canvas or the program state. A core library in one
# of those folders (the editors' rules) may include its own folder's headers.
function(grova_check_core_includes core)
  get_target_property(dir ${core} SOURCE_DIR)
  file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${dir})
  get_target_property(files ${core} GROVA_CORE_FILES)
  set(checked "")
  foreach(file IN LISTS files)
    list(APPEND checked ${dir}/${file})
    string(REGEX REPLACE "\\.cpp$" ".h" header "${file}")
    if(NOT header STREQUAL file AND EXISTS ${dir}/${header})
      list(APPEND checked ${dir}/${header})
    endif()
  endforeach()
  grova_check_includes("core library ${core}: core code includes nothing of the Qt side"
                       "${checked}" "^(app|editors|viewers|report|platform|plot|state)/" "${own}")
endfunction()

# Stops the configure when a window folder includes the application: the application wires
# the windows, and a window knows only what it uses (the program state, the step protocol).
function(grova_check_window_includes)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/${folder}/*.h
                            ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    grova_check_includes("a window folder: the windows never include the application" "${files}"
                         "^app/" "")
  endforeach()
endfunction()

# Stops the configure when a core library links Qt or a library of ours that is not core,
# directly or through a library it links, and when a core file includes the Qt side (above).
# Called once at the end of the root CMakeLists, when every target is known.
function(grova_check_core_targets)
  get_property(cores GLOBAL PROPERTY GROVA_CORE_TARGETS)
  foreach(core IN LISTS cores)
    grova_check_core_includes(${core})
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
      get_target_property(isCore ${current} GROVA_CORE)
      if(NOT imported AND NOT isCore)
        message(FATAL_ERROR "The core library ${core} links ${current}, which is not core.")
      endif()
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
