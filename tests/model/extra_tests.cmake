# The share test reads the web shop's QR code back with the barcode reader.
erp_test_program(tst_goods_share goods_share_program)
target_link_libraries(${goods_share_program} PRIVATE ZXing::ZXing)

# The lost-bill kill test starts this small program and kills it.
add_executable(lost_bill_child ${CMAKE_CURRENT_LIST_DIR}/lost_bill_child.cpp)
target_link_libraries(lost_bill_child PRIVATE TestSupport)
target_precompile_headers(lost_bill_child REUSE_FROM TestSupport)
set_target_properties(lost_bill_child PROPERTIES AUTOMOC OFF) # it declares no QObject
erp_test_program(tst_bill_lost_cache lost_cache_program)
add_dependencies(${lost_cache_program} lost_bill_child)
target_compile_definitions(${lost_cache_program} PRIVATE LOST_BILL_CHILD="$<TARGET_FILE:lost_bill_child>")
