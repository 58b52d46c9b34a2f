# The share dialog's test reads its QR code back with the barcode reader.
target_link_libraries(tst_share_mall_dialog PRIVATE ZXing::ZXing)
