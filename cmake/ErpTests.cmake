# Every tests/**/tst_*.cpp is one unit and one CTest test of that name. A line
# "// labels: gui integration" in the file sets its CTest labels (default "unit").
#
# The units are compiled into a few programs, one per group of folders below, in batches of
# ERP_UNITY_BATCH sources like the libraries: each test program parsed the same headers and linked the
# same libraries, which was most of the clean build. "<program> tst_<unit> [QtTest options]"
# runs one unit's class; CTest runs each unit in a process of its own, as before. A test source
# therefore keeps its code (helpers, its QObject class and the closing QTEST_GUILESS_MAIN(Class)
# or ERP_WIDGET_TEST_MAIN(Class), which define the unit's run function, see
# tests/support/test_main.h) in a namespace named after the unit, "namespace tst_<unit> {", so
# sources of one batch never meet; its includes come before it and its .moc include last inside it.
# A source with a main of its own stays a program of its own.
#
# Tests of the core (tests/{json,entity,network,model,util,standin}) link only AppCore and run
# without a GUI application: the proof that the core needs no widgets. The rest link AppUi.
set(ERP_TEST_PROGRAMS tests_model tests_core tests_widgets tests_forms tests_pages tests_ui tests_roads)
set(ERP_TEST_FOLDERS_tests_model model)
set(ERP_TEST_FOLDERS_tests_core json entity network util standin)
set(ERP_TEST_FOLDERS_tests_widgets widgets)
set(ERP_TEST_FOLDERS_tests_forms forms)
set(ERP_TEST_FOLDERS_tests_pages pages)
set(ERP_TEST_FOLDERS_tests_ui ui print main navigation host)
# The end-to-end roads: each signs in once and drives the whole program, so they share no
# program with the quick units (a road's run is the program's start-up plus its own).
set(ERP_TEST_FOLDERS_tests_roads roads)
set(ERP_CORE_TEST_PROGRAMS tests_model tests_core)

file(GLOB TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.h)
add_library(TestSupport STATIC ${TEST_SUPPORT})
target_include_directories(TestSupport PUBLIC ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(TestSupport PUBLIC AppCore Qt6::Test)
# The printer tests use the Bluetooth module's service itself.
target_link_libraries(TestSupport PUBLIC erp_module_bluetooth)
# The core loads its own modules by path, so they are built before any test runs.
add_dependencies(TestSupport ${ERP_CORE_MODULES})
if(TARGET Standin)
  target_link_libraries(TestSupport PUBLIC Standin)
endif()
target_compile_definitions(TestSupport PUBLIC TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests")
if(ERP_UNITY)
  # Its few sources are one compile: each one alone loaded the large header image first.
  set_target_properties(TestSupport PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endif()
target_precompile_headers(TestSupport PUBLIC ${CMAKE_SOURCE_DIR}/src/core_pch.h <QtTest>
                          ${CMAKE_SOURCE_DIR}/tests/support/test_main.h)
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

# The widget tests share one precompiled header of their own, and the helpers that drive the
# program as a user does (road_support).
add_library(TestSupportUi STATIC ${CMAKE_SOURCE_DIR}/tests/support/widgets/widget_test_main.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/widgets/widget_test_main.h
            ${CMAKE_SOURCE_DIR}/tests/support/widgets/road_support.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/widgets/road_support.h
            ${CMAKE_SOURCE_DIR}/tests/support/widgets/road_bill_support.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/widgets/road_bill_support.h)
target_include_directories(TestSupportUi PUBLIC ${CMAKE_SOURCE_DIR}/tests/support/widgets)
# Units that test the camera's scanner itself (or a fake built on it) use the media module's classes.
target_link_libraries(TestSupportUi PUBLIC erp_module_media)
# The trend screens and the chart views are the chart module's; the print tests drive the
# print module's service into a PDF printer.
target_link_libraries(TestSupportUi PUBLIC erp_module_chart Qt6::Charts erp_module_print Qt6::PrintSupport)
target_link_libraries(TestSupportUi PUBLIC TestSupport AppUi HostLib)
target_precompile_headers(TestSupportUi PUBLIC ${CMAKE_SOURCE_DIR}/src/ui_pch.h <QtTest>
                          ${CMAKE_SOURCE_DIR}/tests/support/widgets/widget_test_main.h)

# Units run on the shipped config with its service addresses moved to a closed port of
# 127.0.0.1: a screen a unit opens without the stand-in then fails at once, on this machine,
# instead of asking the outside world's resolver and failing whenever it answers.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/config/service.json)
file(READ ${CMAKE_SOURCE_DIR}/config/service.json erp_test_config)
string(REGEX REPLACE "(\"area\\.[a-z]+\\.apiUrl\": \")https://[^\"]*\"" "\\1http://127.0.0.1:1/\"" erp_test_config "${erp_test_config}")
string(REGEX REPLACE "(\"cloudPrint\\.apiUrl\": \")https://[^\"]*\"" "\\1http://127.0.0.1:1/api/\"" erp_test_config "${erp_test_config}")
file(WRITE ${CMAKE_BINARY_DIR}/test-service.json "${erp_test_config}")

# Registers one unit as a CTest test running COMMAND, with its labels and its own home folders.
function(erp_add_unit_test name src)
  file(STRINGS ${src} label_line REGEX "^// labels:" LIMIT_COUNT 1)
  set(labels unit)
  if(label_line)
    string(REGEX REPLACE "^// labels:[ ]*" "" labels "${label_line}")
    string(REPLACE " " ";" labels "${labels}")
  endif()
  # A unit that walks every screen may take longer than the usual 300 s on a 2-core machine:
  # it says so with a "// timeout: N" line. One of its rows may then take as long (QTest's own
  # limit is 300 s a row, past which it aborts the whole unit).
  set(timeout 300)
  file(STRINGS ${src} timeout_line REGEX "^// timeout:[ ]*[0-9]+" LIMIT_COUNT 1)
  if(timeout_line)
    string(REGEX REPLACE "^// timeout:[ ]*([0-9]+).*" "\\1" timeout "${timeout_line}")
  endif()
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
    ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${timeout}000;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;ERP_TEST=1;ERP_CONFIG=${CMAKE_BINARY_DIR}/test-service.json;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${name}/config;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/${name}/cache;QT_LOGGING_RULES=qt.multimedia*=false")
endfunction()

# A test declares its one QObject class in its own source and includes the .moc, whose slots
# take no arguments: moc needs none of the headers (automoc would read every test's whole include
# tree, seconds each), so moc runs on the source alone, into the program's folder of .moc files.
function(erp_test_moc src moc_dir out)
  get_filename_component(name ${src} NAME_WE)
  add_custom_command(OUTPUT ${moc_dir}/${name}.moc
                     COMMAND Qt6::moc ${src} -o ${moc_dir}/${name}.moc
                     DEPENDS ${src} Qt6::moc VERBATIM)
  set_source_files_properties(${moc_dir}/${name}.moc PROPERTIES HEADER_FILE_ONLY ON)
  set(${out} ${moc_dir}/${name}.moc PARENT_SCOPE)
endfunction()

# The program that holds unit NAME (for extra_tests.cmake: links or definitions a unit needs).
function(erp_test_program name out)
  if(NOT DEFINED ERP_TEST_PROGRAM_OF_${name})
    message(FATAL_ERROR "no test unit named ${name}")
  endif()
  set(${out} ${ERP_TEST_PROGRAM_OF_${name}} PARENT_SCOPE)
endfunction()

foreach(program ${ERP_TEST_PROGRAMS})
  set(sources)
  foreach(folder ${ERP_TEST_FOLDERS_${program}})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(SORT sources)
  if(program IN_LIST ERP_CORE_TEST_PROGRAMS)
    set(support TestSupport)
  else()
    set(support TestSupportUi)
  endif()
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${program}_moc)
  set(units)
  set(declarations)
  set(entries)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    file(STRINGS ${src} main_line REGEX "^int main\\(" LIMIT_COUNT 1)
    if(main_line)
      # A test with a main of its own (one that starts itself as a child, say).
      erp_test_moc(${src} ${moc_dir}_${name} moc)
      add_executable(${name} ${src} ${moc})
      set_target_properties(${name} PROPERTIES AUTOMOC OFF)
      target_include_directories(${name} PRIVATE ${moc_dir}_${name})
      target_link_libraries(${name} PRIVATE ${support})
      target_precompile_headers(${name} REUSE_FROM ${support})
      set(ERP_TEST_PROGRAM_OF_${name} ${name})
      erp_add_unit_test(${name} ${src} ${name})
      continue()
    endif()
    file(STRINGS ${src} run_line REGEX "^(QTEST_GUILESS_MAIN|ERP_WIDGET_TEST_MAIN)\\([A-Za-z0-9_]+\\)" LIMIT_COUNT 1)
    if(NOT run_line)
      message(FATAL_ERROR "${src}: no line QTEST_GUILESS_MAIN(Class) or ERP_WIDGET_TEST_MAIN(Class)")
    endif()
    string(REGEX REPLACE "^[A-Z_]+\\(([A-Za-z0-9_]+)\\).*" "\\1" test_class "${run_line}")
    file(STRINGS ${src} namespace_line REGEX "^namespace ${name} {" LIMIT_COUNT 1)
    file(READ ${src} source_text)
    string(REGEX MATCH "#include \"${name}\\.moc\"[ \t\r\n]*} // namespace ${name}[ \t\r\n]*$" namespace_end "${source_text}")
    if(NOT namespace_line OR NOT namespace_end)
      message(FATAL_ERROR "${src}: its code belongs in \"namespace ${name} {\" (after the includes, to the end: the QTEST_GUILESS_MAIN or ERP_WIDGET_TEST_MAIN line, then the .moc include, then \"} // namespace ${name}\")")
    endif()
    erp_test_moc(${src} ${moc_dir} moc)
    list(APPEND units ${src} ${moc})
    string(APPEND declarations "namespace ${name} { int erpTestRun_${test_class}(int argc, char *argv[]); }\n")
    string(APPEND entries "    {\"${name}\", &${name}::erpTestRun_${test_class}},\n")
    set(ERP_TEST_PROGRAM_OF_${name} ${program})
    erp_add_unit_test(${name} ${src} ${program} ${name})
  endforeach()
  if(NOT units)
    continue()
  endif()
  set(entry_source ${CMAKE_CURRENT_BINARY_DIR}/${program}_main.cpp)
  set(ERP_TEST_DECLARATIONS "${declarations}")
  set(ERP_TEST_ENTRIES "${entries}")
  configure_file(${CMAKE_SOURCE_DIR}/tests/support/test_program_main.cpp.in ${entry_source} @ONLY)
  add_executable(${program} ${units} ${entry_source})
  set_target_properties(${program} PROPERTIES AUTOMOC OFF)
  set_source_files_properties(${entry_source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${program} PRIVATE ${moc_dir})
  target_link_libraries(${program} PRIVATE ${support})
  target_precompile_headers(${program} REUSE_FROM ${support})
  if(program STREQUAL tests_ui)
    # The camera scanner test draws its codes with the decoder library's writer.
    target_link_libraries(${program} PRIVATE ZXing::ZXing)
  endif()
  if(ERP_UNITY)
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ERP_UNITY_BATCH})
    target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endforeach()

# Test registrations kept beside their tests (tests/<unit>/extra_tests.cmake), e.g. fuzz targets.
file(GLOB_RECURSE TEST_EXTRAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/extra_tests.cmake)
foreach(extra ${TEST_EXTRAS})
  include(${extra})
endforeach()
