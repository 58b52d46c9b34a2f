# The share dialog's test reads its QR code back with the barcode reader.
erp_test_program(tst_share_mall_dialog share_dialog_program)
target_link_libraries(${share_dialog_program} PRIVATE ZXing::ZXing)

# Not yet run: the bill form frame's and panels' tests were written and compile-checked, but the
# widget library could not be built here in time to run them. Off until they have been run.
set_tests_properties(tst_bill_form_state tst_bill_form_panels PROPERTIES DISABLED TRUE)
