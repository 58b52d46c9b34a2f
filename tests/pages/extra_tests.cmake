# The shop code pages read their web code back with the barcode reader.
erp_test_program(tst_mall_qr_code_pages mall_qr_code_pages_program)
target_link_libraries(${mall_qr_code_pages_program} PRIVATE ZXing::ZXing)
