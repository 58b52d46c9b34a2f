#include "forms/bill/info/bill_select_color_size_form.h"
