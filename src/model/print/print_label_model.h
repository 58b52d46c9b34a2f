#pragma once
// Goods labels on the data side: the label entries of one goods record or of a bill's lines,
// the label template to use, each entry's own filled copy of the template's elements, and the
// preview cards (as data, painted by labelpaint) with the keys graphic printing captures.
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "entity/other/label_template_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CartGoods;
class WidgetsToImageController;

// One label entry: one goods SKU, batch or serial number.
struct LabelGoods {
    using Json = nlohmann::ordered_json;

    std::optional<qint64> id; // goods id; for bill lines the line's own number
    std::optional<qint64> specId;
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<QString> photo;
    QList<BillGoodsDataAttr> attr;
    std::optional<QString> unitName;
    std::optional<QString> barcode;
    std::optional<QString> batchCode;
    std::optional<QString> prodDate;
    std::optional<QString> expDays;
    std::optional<QString> expDate;
    std::optional<QString> comment;
    QString specName;
    QString colorName;
    QString sizeName;
    std::optional<double> price;
    std::optional<double> cartPrice;
    double qty = 0; // labels wanted
    std::optional<double> cartTotal;
    QString snList;
    QList<BillGoodsPriceData> priceList;
    QString custom1, custom2, custom3;
    QString description;

    // Filled copies of the template's elements, in template order; not part of the JSON.
    QList<LabelTemplateDataFields> labelFields;

    // Exactly the keys of a label entry, in their order; also the source fields are filled from.
    Json toJson() const;
};

// One previewed entry as graphic printing sees it: its capturable card and its copies.
struct LabelPrintKey {
    std::shared_ptr<WidgetsToImageController> controller;
    int copies = 1;
};

// One label card of the preview: the entry whose filled elements it shows.
struct LabelPreviewCard {
    LabelGoods *goods = nullptr; // the caller's entry
    double scale = 1;            // pixels per millimetre
    QSizeF labelSize;            // template width × scale by height × scale
    double margin = 0;           // above and below: gap × scale / 2
    // The first card of an entry can be captured; its further copies have none.
    std::shared_ptr<WidgetsToImageController> controller;
    QSizeF outerSize() const { return {labelSize.width(), labelSize.height() + 2 * margin}; }
};

struct LabelPreview {
    QList<LabelPreviewCard> cards;
    QList<LabelPrintKey> keys;
};

class PrintLabelModel {
public:
    static constexpr const char *kTemplateIdPref = "LabelTemplateId";

    static QCoro::Task<QList<LabelGoods>> buildGoodsLabel(qint64 goodsId);
    static QCoro::Task<QList<LabelGoods>> buildGoodsLabelList(QList<CartGoods *> lines);
    // With a ticket that goes stale meanwhile, the answer is dropped: none, nothing stored.
    static QCoro::Task<std::optional<LabelTemplateData>> loadTemplate(std::optional<ScreenWork::Ticket> wanted = {});
    // Fills each entry's copy of the template's elements. Built on a copy of the entries and
    // applied at the end, unless the ticket went stale (the entries may be gone by then).
    static QCoro::Task<void> buildPrintData(QList<LabelGoods> *entries, LabelTemplateData tmpl,
                                            std::optional<ScreenWork::Ticket> wanted = {});
    // Cards of the entries with a quantity above 0 (with expand, the quantity rounded up of
    // them) and one key per such entry. The entries must outlive the cards.
    static LabelPreview buildLabelPreviewList(const LabelTemplateData &tmpl, QList<LabelGoods> &entries, bool expand,
                                              double scale);

    // ---- the filling rules, one element at a time ----
    // The element's value for the entry (images: before their download).
    static QString fieldValue(const LabelTemplateDataFields &field, const LabelGoods &goods);
    // A value of the entry's JSON form as a text: numbers without a trailing ".0", texts as they
    // are, absent as "".
    static QString jsonText(const nlohmann::ordered_json &value);
    // The price of the level and spec from the price list, 0 when there is none.
    static double levelPrice(const QList<BillGoodsPriceData> &prices, std::optional<qint64> specId,
                             std::optional<qint64> levelId);
};
