# The share test reads the web shop's QR code back with the barcode reader.
target_link_libraries(tst_goods_share PRIVATE ZXing::ZXing)
