#pragma once
// The sales figures a customer's and a goods' sales summary share.
#include "json/json_record_traits.h"

struct SaleSummary {
    double backCount = 0.0;
    double backQty = 0.0;
    double backDualQty = 0.0;
    double backTotal = 0.0;
    std::optional<qint64> id;
    double price = 0.0;
    double profit = 0.0;
    double saleCount = 0.0;
    double saleQty = 0.0;
    double saleDualQty = 0.0;
    double saleTotal = 0.0;
};
