# The modules the program loads when a screen or service first needs them (src/util/loaded_module.h):
# each is a shared library in lib/quenlo-erp/ beside the program's bin/, loaded by that full path.
# The program does not link them, so their libraries (Qt WebEngine, Qt Multimedia, Qt PDF, Qt Bluetooth,
# Qt Charts, Qt PrintSupport, libcurl, libxlsxwriter, libcrypto and what those pull in) cost nothing
# at start. Tests that use a module's classes link it directly.
set(ERP_MODULE_DIR ${CMAKE_BINARY_DIR}/lib/quenlo-erp)
set(ERP_LOADED_MODULES)

function(erp_loaded_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LINK" ${ARGN})
  set(target erp_module_${name})
  add_library(${target} SHARED ${M_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${ERP_MODULE_DIR})
  target_link_libraries(${target} PRIVATE ${M_LINK})
  if(NOT ERP_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set(ERP_LOADED_MODULES ${ERP_LOADED_MODULES} ${target} PARENT_SCOPE)
endfunction()

# The embedded web view.
if(ERP_WEBENGINE AND TARGET Qt6::WebEngineWidgets)
  erp_loaded_module(web_view SOURCES src/modules/web_view_module.cpp
                    LINK Qt6::WebEngineWidgets Qt6::Widgets)
  target_include_directories(erp_module_web_view PRIVATE ${CMAKE_SOURCE_DIR}/src)
endif()

# The camera's barcode scanner, sounds and video frames (Qt Multimedia).
list(TRANSFORM ERP_MEDIA_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE media_sources)
erp_loaded_module(media SOURCES ${media_sources}
                  LINK AppUi Qt6::Multimedia ZXing::ZXing)

# Mail over SMTP (libcurl).
list(TRANSFORM ERP_MAIL_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE mail_sources)
erp_loaded_module(mail SOURCES ${mail_sources} LINK AppCore CURL::libcurl)

# The Bluetooth receipt and label printer (Qt Bluetooth).
list(TRANSFORM ERP_BLUETOOTH_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE bluetooth_sources)
erp_loaded_module(bluetooth SOURCES ${bluetooth_sources} LINK AppCore Qt6::Bluetooth)

# The PDF preview's rasteriser (Qt PDF).
erp_loaded_module(pdf SOURCES src/modules/pdf_module.cpp LINK AppUi Qt6::Pdf)

# The trend screens and the dashboard's charts (Qt Charts).
list(TRANSFORM ERP_CHART_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE chart_sources)
erp_loaded_module(chart SOURCES ${chart_sources} LINK AppUi Qt6::Charts)

# The system print service (Qt PrintSupport).
list(TRANSFORM ERP_PRINT_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE print_sources)
erp_loaded_module(print SOURCES ${print_sources} LINK AppUi Qt6::PrintSupport)

# The xlsx export's writer (libxlsxwriter, which pulls in libcrypto and minizip).
list(TRANSFORM ERP_XLSX_WRITER_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE xlsx_writer_sources)
erp_loaded_module(xlsx_writer SOURCES ${xlsx_writer_sources} LINK AppCore PkgConfig::XLSXWRITER)

# The credentials' cipher (libcrypto), first used at sign-in, after the window is painted.
list(TRANSFORM ERP_CIPHER_MODULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE cipher_sources)
erp_loaded_module(cipher SOURCES ${cipher_sources} LINK Qt6::Core OpenSSL::Crypto)
target_include_directories(erp_module_cipher PRIVATE ${CMAKE_SOURCE_DIR}/src)

# Modules the core itself loads (the export, the cipher): its tests and benchmarks load them too.
set(ERP_CORE_MODULES erp_module_xlsx_writer erp_module_cipher)
