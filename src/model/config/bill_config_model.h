#pragma once
// The bill type settings: what the editor checks, previews and sends. The editor works on the
// session's own record (Firm::billConfigList), so every change is seen at once by the bill
// screens of this session, saved or not.
#include "entity/bill/bill_type.h"
#include "entity/bill/bill_list_entity.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class BillConfigModel {
public:
    // Bill type groups, by the service's type numbers.
    static bool isGoodsBill(BillType typeId);
    static bool isThreeState(BillType typeId);
    static bool showsPartnerBalance(BillType typeId);
    static bool hasDiscount(BillType typeId);
    static bool isPurchaseOrSale(BillType typeId);
    static bool isSale(BillType typeId);

    // The state names as typed: full-width commas become ",", parts blank after trimming
    // are dropped, the others are kept as typed, in order, joined by ",".
    static QString normaliseStatusName(const QString &typed);
    // The parts that count: split at "," without the blank ones.
    static QStringList statusParts(const QString &statusName);
    // How many state names a type needs: 3 for the three-state types, else 2.
    static int stateCount(BillType typeId);

    // The first failed check's message (already translated), none when the record may be saved.
    static std::optional<QString> check(const BillConfigData &record);
    // Prefix, the day as "MMdd" and the serial left-padded with "0" to 5 digits.
    static QString previewNumber(const BillConfigData &record, const QDate &day);

    // One switch row of the editor: its label (untranslated), the field it sets, and whether
    // the editor redraws after it.
    struct SwitchRow {
        QString label;
        bool BillConfigData::*field;
        bool rebuild;
    };
    // The rows a type shows, in order.
    static QList<SwitchRow> switchRows(BillType typeId);

    // The body of POST "other/config/bill": its 15 keys in the service's order, the names as
    // the editor shows them.
    static Json saveBody(const BillConfigData &record);
    // Sends it; true when the service took it (a refusal is shown by the request layer).
    static QCoro::Task<bool> saveBillConfig(BillConfigData record);
};
