# The Chinese translation tables are generated from the texts in the sources at build time:
# zh_CN is the identity, zh_TW comes from OpenCC. Both join the App's resources under
# assets/json/ next to the hand-written tables.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(OPENCC_EXECUTABLE opencc)
set(ERP_TABLES_DIR ${CMAKE_BINARY_DIR}/generated)
set(ERP_TABLES ${ERP_TABLES_DIR}/assets/json/zh_CN.json)
set(ERP_OPENCC_ARG)
if(OPENCC_EXECUTABLE)
  list(APPEND ERP_TABLES ${ERP_TABLES_DIR}/assets/json/zh_TW.json)
  set(ERP_OPENCC_ARG --opencc ${OPENCC_EXECUTABLE})
else()
  message(WARNING "opencc not found (scripts/install-deps installs it): no zh_TW table is built")
endif()
file(GLOB ERP_HAND_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/json/en.json)
set(ERP_TABLE_ARGS)
foreach(t ${ERP_HAND_TABLES})
  list(APPEND ERP_TABLE_ARGS --table ${t})
endforeach()
# Texts behind keys that name them (the getting-started page).
set(ERP_NAMED_TEXTS ${CMAKE_SOURCE_DIR}/assets/json/zh_CN_texts.json)
list(APPEND ERP_TABLE_ARGS --texts ${ERP_NAMED_TEXTS})
add_custom_command(OUTPUT ${ERP_TABLES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-translations
          --out ${ERP_TABLES_DIR}/assets/json ${ERP_OPENCC_ARG} ${ERP_TABLE_ARGS} ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-translations ${APP_SOURCES} ${ERP_HAND_TABLES} ${ERP_NAMED_TEXTS}
  COMMENT "Generating the Chinese translation tables"
  VERBATIM)
# Stored as they are: the current language's table is read before the first window, and
# unpacking it cost more than the bytes it saved.
qt_add_resources(${ERP_RESOURCE_TARGET} app_tables PREFIX "/" BASE ${ERP_TABLES_DIR} OPTIONS -no-compress FILES ${ERP_TABLES})
