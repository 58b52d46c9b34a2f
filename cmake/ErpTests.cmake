# Every tests/**/tst_*.cpp is one test executable. A line "// labels: gui integration" in the
# file sets its CTest labels (default "unit"); tests labelled integration link the stand-in.
#
# Tests of the core (tests/{json,entity,network,model,util,standin}) link only AppCore and run
# without a GUI application: the proof that the core needs no widgets. The rest link AppUi.
set(ERP_CORE_TEST_DIRS json entity network model util standin)

file(GLOB TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.h)
add_library(TestSupport STATIC ${TEST_SUPPORT})
target_include_directories(TestSupport PUBLIC ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(TestSupport PUBLIC AppCore Qt6::Test)
if(TARGET Standin)
  target_link_libraries(TestSupport PUBLIC Standin)
endif()
target_compile_definitions(TestSupport PUBLIC TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests")
target_precompile_headers(TestSupport PUBLIC ${CMAKE_SOURCE_DIR}/src/core_pch.h <QtTest>)
# Test code is compiled unoptimised and without debug information: a third of its sanitized
# compile went to the optimiser and the line tables, while the code under test (the libraries and
# the stand-in) keeps its own flags. Public, so every test and its header image share them.
target_compile_options(TestSupport PUBLIC $<$<CONFIG:Debug>:-O0 -g0>)
# Nor is test code instrumented: the sanitizers check the libraries and the stand-in the tests
# drive (the tests still link the runtimes), and instrumenting the test sources themselves cost a
# third of their compile.
if(ERP_SANITIZE)
  target_compile_options(TestSupport PUBLIC -fno-sanitize=all)
endif()

# The widget tests share one precompiled header of their own.
add_library(TestSupportUi STATIC ${CMAKE_SOURCE_DIR}/tests/support/widgets/widget_test_main.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/widgets/widget_test_main.h)
target_include_directories(TestSupportUi PUBLIC ${CMAKE_SOURCE_DIR}/tests/support/widgets)
target_link_libraries(TestSupportUi PUBLIC TestSupport AppUi HostLib)
target_precompile_headers(TestSupportUi PUBLIC ${CMAKE_SOURCE_DIR}/src/ui_pch.h <QtTest>)

file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tst_*.cpp)
foreach(src ${TEST_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${src})
  string(REGEX REPLACE "/.*" "" top ${rel})
  # A test declares its one QObject class in its own source and includes the .moc, whose slots
  # take no arguments: moc needs none of the headers. Automoc would read the whole include tree
  # of every test (seconds each), so moc runs on the source alone.
  # (The folder is the one automoc used, so a test's compile command is unchanged.)
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
  add_custom_command(OUTPUT ${moc_dir}/${name}.moc
                     COMMAND Qt6::moc ${src} -o ${moc_dir}/${name}.moc
                     DEPENDS ${src} Qt6::moc VERBATIM)
  set_source_files_properties(${moc_dir}/${name}.moc PROPERTIES HEADER_FILE_ONLY ON)
  add_executable(${name} ${src} ${moc_dir}/${name}.moc)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${moc_dir})
  if(top IN_LIST ERP_CORE_TEST_DIRS)
    target_link_libraries(${name} PRIVATE TestSupport)
    target_precompile_headers(${name} REUSE_FROM TestSupport)
  else()
    target_link_libraries(${name} PRIVATE TestSupportUi)
    target_precompile_headers(${name} REUSE_FROM TestSupportUi)
  endif()
  file(STRINGS ${src} label_line REGEX "^// labels:" LIMIT_COUNT 1)
  set(labels unit)
  if(label_line)
    string(REGEX REPLACE "^// labels:[ ]*" "" labels "${label_line}")
    string(REPLACE " " ";" labels "${labels}")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;ERP_TEST=1;ERP_CONFIG=${CMAKE_SOURCE_DIR}/config/service.json;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${name}/config;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/${name}/cache;QT_LOGGING_RULES=qt.multimedia*=false")
endforeach()

# Test registrations kept beside their tests (tests/<unit>/extra_tests.cmake), e.g. fuzz targets.
file(GLOB_RECURSE TEST_EXTRAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/extra_tests.cmake)
foreach(extra ${TEST_EXTRAS})
  include(${extra})
endforeach()
