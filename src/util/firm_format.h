#pragma once
// The firm's number, money and date settings that the formatters read. The firm session
// copies them from its configuration on every load, then calls Currency::init and
// TimeUtils::init, so a change of style takes effect for every later call.
#include <QString>
#include <optional>

struct FirmFormat {
    // Decimals of quantities, prices, amounts and discounts; unset until the service sends them
    // (an unset count formats like a missing `len`: the shortest text of the value).
    std::optional<int> decimalQty;
    std::optional<int> decimalPrice;
    std::optional<int> decimalTotal;
    std::optional<int> decimalDiscount;
    bool zeroPadding = false;
    QString currency;         // the symbol
    int currencyStyle = 0;    // 0..6
    int currencyPosition = 0; // 0 before the number, any other value behind it
    QString dateFormat;       // "yyyy-MM-dd" and the like; empty until configured
    QString timeFormat;       // "HH:mm" and the like
};

FirmFormat &firmFormat();
