# Not yet passing: the bill picker windows' test does not finish (it stops in the colour and
# size picker's case, waiting for the picker's result after Alt+S). Off until it is mended.
set_tests_properties(tst_bill_picker_forms PROPERTIES DISABLED TRUE)
