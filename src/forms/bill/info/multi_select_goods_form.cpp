#include "forms/bill/info/multi_select_goods_form.h"
