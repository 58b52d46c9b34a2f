// The action buttons of a goods bill.
#include "model/bill/goods_bill_buttons.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_status.h"
#include "util/language.h"

namespace GoodsBillButtons {

QList<GoodsBillButton> list(const GoodsBillButtonState &s)
{
    QList<GoodsBillButton> out;
    auto add = [&out](GoodsBillButton::Kind kind, const QString &text, const QString &tooltip) {
        out.append(GoodsBillButton{kind, text, tooltip});
    };
    const bool order = isOrderBill(s.typeId);
    if (s.printBillControl == 0 || s.status > 0)
        add(GoodsBillButton::Print, tt(QStringLiteral("打印")), tt(QStringLiteral("预览并打印单据")));
    add(GoodsBillButton::Labels, tt(QStringLiteral("打印标签")), {});
    if (s.status == 0)
        add(GoodsBillButton::Excel, tt(QStringLiteral("Excel导入")), {});
    if (s.status != 0)
        add(GoodsBillButton::Rollback, tt(QStringLiteral("改为草稿")),
            tt(QStringLiteral("将已入账的单据回溯到草稿状态，库存和往来账务进行还原")));
    if (s.openedWithId && s.status == 0)
        add(GoodsBillButton::Delete, tt(QStringLiteral("删除单据")), {});
    if (s.status == 0) {
        add(GoodsBillButton::Draft, BS::getActionName(s.typeId, 0),
            tt(QStringLiteral("保存单据到草稿，不改变库存及账目，可在单据->全部中找到")));
        const QString post = BS::getActionName(s.typeId, 1);
        const bool debt = billTypeIn(s.typeId, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn});
        add(GoodsBillButton::Post, post,
            ttArgs(QStringLiteral("%s后，改变货品库存%s"),
                   {post, debt ? QStringLiteral("，") + tt(QStringLiteral("增加往来欠款")) : QString()}));
    }
    if (order && s.status == 1) {
        const QString exec = BS::getActionName(s.typeId, 2);
        add(GoodsBillButton::Execute, exec.isEmpty() ? tt(QStringLiteral("执行")) : exec,
            tt(QStringLiteral("订单预订的货品到货后，可执行生成进货单或销售单")));
        add(GoodsBillButton::ForceEnd, tt(QStringLiteral("强制完成")),
            tt(QStringLiteral("订单剩余未到货/未发货商品，放弃预订，同时将订单改为完成状态。")));
    }
    if (order && s.status == 2 && s.hasForceEnd)
        add(GoodsBillButton::RestoreEnd, tt(QStringLiteral("取消强制完成")),
            tt(QStringLiteral("取消订单强制完成状态及强制完成的数量。恢复到原订单状态。")));
    if (s.typeId == BillType::Sale && s.status < 2 && s.showSendOfSales)
        add(GoodsBillButton::Ship, BS::getActionName(s.typeId, 2), tt(QStringLiteral("标记货品已出库并在发货途中")));
    return out;
}

} // namespace GoodsBillButtons
