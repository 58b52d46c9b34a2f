#pragma once
// How a bill status is named and coloured (BS) and how a line's goods type is marked (GT).
// Stateless: names come from the firm's bill types and pass through tt at every call, so
// they follow the current language. Theme colours are the caller's.
#include "entity/bill/bill_type.h"
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct BS {
    // The status text of a bill: the type's status names, "全部" beyond them, "商城订单" for
    // a draft online-shop order, "完成" for a completed order; "已" in front in Chinese.
    static QString getText(BillType billTypeId, qint64 source, qint64 status);
    // The name of the action that leads to a status ("" when the type or status has none).
    static QString getActionName(BillType billTypeId, qint64 status);
    // Filter texts of status 0, 1, 2 and every status.
    static QStringList stateList();
    static QColor stateColor(qint64 status, qint64 source, const QColor &primary);
    // Badge background; none for drafts and unknown statuses.
    static std::optional<QColor> backColor(qint64 status, qint64 source, bool dark, const QColor &primary,
                                           const QColor &deepPrimary);
};

struct GT {
    // Indexed by goods type: 0 ordinary, 1 service, 2 kit, 3 order.
    static QStringList tips();
    static QList<std::optional<QColor>> colors();
    // The border of a badge without a colour.
    static QColor borderColor() { return QColor::fromRgba(0xFFA5A5A5); }
};
