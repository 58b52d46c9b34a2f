#include "road_support_stock.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/form_routes.h"
#include "forms/report/stock/stock_query_form.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QPointer>
#include <QtTest>

namespace roads {

GoodsBillForm *shownBillForm(qint64 typeId, int timeoutMs) {
    QPointer<GoodsBillForm> form;
    const bool loaded = QTest::qWaitFor(
        [&] {
            form = qobject_cast<GoodsBillForm *>(FormRoutes::formTabController().selectedContent());
            return form && form->loadsDone() > 0 && form->bm && form->bm->typeId == typeId && form->grid(1) &&
                   findGrid(form->grid(1));
        },
        timeoutMs);
    return loaded ? form.data() : nullptr;
}

DialogRoute *answerSaveQuestions(QStringList *shown, int maxQuestions) {
    const DialogRoute *asked = nullptr;
    for (int i = 0; i <= maxQuestions; ++i) {
        DialogRoute *d = waitForDialog(15000, asked);
        if (!d) {
            *shown << QStringLiteral("no dialog; toast: ") + shownToast();
            return nullptr;
        }
        *shown << shownTexts(d).join(QLatin1Char(' '));
        if (d->findChild<QWidget *>(QStringLiteral("billSaveOkWidget")))
            return d;
        answerDialog(Qt::Key_Return);
        asked = d;
    }
    return nullptr;
}

StockShown shownStock(standin::Server &server, const QString &goodsName) {
    StockShown out;
    Routes::inst().toNamed(route::StockQueryForm);
    QPointer<StockQueryForm> form;
    if (!QTest::qWaitFor([&] {
            form = qobject_cast<StockQueryForm *>(FormRoutes::formTabController().selectedContent());
            return form && findGrid(form);
        }, 15000))
        return out;
    settle(server);
    // The rows drawn once the list has answered.
    if (!QTest::qWaitFor([&] { return form && !gridCells(findGrid(form)).rows.isEmpty(); }, 10000) || !form)
        return out;
    const GridCells cells = gridCells(findGrid(form));
    for (int r = 0; r < int(cells.rows.size()); ++r)
        if (cells.cell(r, QStringLiteral("name")) == goodsName) {
            out.found = true;
            out.code = cells.cell(r, QStringLiteral("code"));
            out.qty = cells.cell(r, QStringLiteral("stock_qty"));
            break;
        }
    FormRoutes::closeTab(form);
    return out;
}

} // namespace roads
