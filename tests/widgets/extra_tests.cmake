# The share dialog's test reads its QR code back with the barcode reader.
target_link_libraries(tst_share_mall_dialog PRIVATE ZXing::ZXing)

# Not yet run: the bill form frame's and panels' tests were written and compile-checked, but the
# widget library could not be built here in time to run them. Off until they have been run.
set_tests_properties(tst_bill_form_state tst_bill_form_panels PROPERTIES DISABLED TRUE)
