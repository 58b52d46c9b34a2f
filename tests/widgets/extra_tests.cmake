# The share dialog's test reads its QR code back with the barcode reader.
erp_test_program(tst_share_mall_dialog share_dialog_program)
target_link_libraries(${share_dialog_program} PRIVATE ZXing::ZXing)

