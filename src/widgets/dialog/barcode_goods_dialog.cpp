#include "widgets/dialog/barcode_goods_dialog.h"

#include "model/common_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "ui/util/theme_provider.h"
#include "util/audio_util.h"
#include "util/img_data.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "util/screen_work.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
QLabel *barcodeFormLabel(const QString &text, double size, bool bold = false) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(textStyle(size, {}, bold).font());
    return l;
}

struct BarcodeFormFields {
    TextEditingController *barcode = nullptr;
    TextEditingController *name = nullptr;
    TextEditingController *remark = nullptr;
    TextEditingController *unit = nullptr;
    TextEditingController *price = nullptr;
    ImgData image;
};
} // namespace

QCoro::Task<std::optional<BillGoodsData>> appendDesktopBarcodeGoodsDialog(QString code, BillType typeId,
                                                                         qint64 levelId) {
    // The same code scanned again while its goods is asked for or sent opens nothing.
    static constexpr ScreenWork::Slot adding{"barcodeGoodsAdd"};
    const ScreenWork::Busy busy = sharedWrites().once({adding, code});
    if (!busy)
        co_return std::nullopt;
    AudioUtil::playAssetSound(QStringLiteral("error.wav")); // not waited for
    const std::optional<GoodsListData> cloud = co_await CommonModel::getCloudGoods(code, true);
    if (!cloud) {
        Toast::show(ttArgs(QStringLiteral("无条码【%s】的货品！"), {code}), 4000);
        co_return std::nullopt;
    }
    const QString loadedCode = cloud->barcode.value_or(cloud->code);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("barcodeGoodsForm"));
    auto fields = std::make_shared<BarcodeFormFields>();
    fields->barcode = new TextEditingController(loadedCode, form);
    fields->name = new TextEditingController(cloud->name, form);
    fields->remark = new TextEditingController(cloud->description.value_or(QString()), form);
    fields->unit = new TextEditingController(cloud->unitName.value_or(QString()), form);
    // The cloud's price in the firm's notation, which the price field takes and reads.
    fields->price = new TextEditingController(TypedNumber::editText(cloud->defPrice, -1), form);
    if (!cloud->photo.isEmpty()) {
        fields->image.source = ImgSource::net;
        fields->image.path = cloud->photo;
    }

    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(15, 20, 15, 10);
    col->setSpacing(10);
    col->addWidget(barcodeFormLabel(QStringLiteral("  ") + tt(QStringLiteral("当前货品资料无此货品，是否立即添加？")),
                                    14.2, true));
    SelectImageParams ip;
    ip.image = &fields->image;
    ip.label = barcodeFormLabel(tt(QStringLiteral("图片")), 12);
    ip.labelWidth = 50;
    ip.width = 70;
    ip.height = 70;
    auto *picker = new SelectImage(ip);
    picker->setObjectName(QStringLiteral("goodsImage"));
    col->addWidget(picker);

    QPointer<QWidget> guard = form;
    auto save = [guard, fields] {
        if (!guard)
            return;
        if (fields->name->text().isEmpty()) {
            Toast::show(tt(QStringLiteral("货品名称不能为空")));
            return;
        }
        if (!TypedNumber::readable(fields->price->text(), false)) {
            Toast::show(tt(QStringLiteral("请输入正确的数值")));
            return;
        }
        closeDialog(guard, true);
    };
    auto field = [&](const QString &label, TextEditingController *ctrl, bool clear, const QString &name) {
        ItemEditorParams p;
        p.label = barcodeFormLabel(label, 12);
        p.labelWidth = 55;
        p.height = 30;
        p.fillColor = QColor::fromRgba(0xFFF3F3F3);
        p.textAlign = Qt::AlignLeft;
        p.maxLines = 1;
        p.textInputAction = TextInputAction::next;
        p.showClear = clear;
        p.controller = ctrl;
        if (name != QLatin1String("barcodeField"))
            p.style = TST::miniPrimaryBold();
        else
            p.keyboardType = TextInputType::numberWithOptions();
        auto *e = new ItemEditor(p);
        e->setObjectName(name);
        col->addWidget(e);
        return e;
    };
    field(tt(QStringLiteral("条码")), fields->barcode, true, QStringLiteral("barcodeField"));
    field(tt(QStringLiteral("品名")), fields->name, true, QStringLiteral("nameField"));
    field(tt(QStringLiteral("说明")), fields->remark, true, QStringLiteral("remarkField"));
    field(tt(QStringLiteral("单位")), fields->unit, true, QStringLiteral("unitField"));

    const BillConfigData *type = Firm::billConfig(typeId);
    ItemEditorParams pp;
    pp.label = barcodeFormLabel((type ? type->shortName.value_or(QString()) : QString()) + QStringLiteral(" ") +
                                    tt(QStringLiteral("价")),
                                12);
    pp.labelWidth = 55;
    pp.height = 30;
    pp.fillColor = QColor::fromRgba(0xFFF3F3F3);
    pp.keyboardType = TextInputType::numberWithOptions(false, true);
    pp.autofocus = true;
    pp.maxLength = 10;
    if (Firm::config && Firm::config->decimalPrice)
        pp.decimalPlaces = int(*Firm::config->decimalPrice);
    pp.style = TST::miniPrimaryBold();
    pp.controller = fields->price;
    // Enter here saves (a price is required) instead of moving on.
    pp.textInputAction = TextInputAction::done;
    pp.onSubmitted = [guard](const QString &text) {
        if (!guard)
            return;
        if (text.isEmpty()) {
            Toast::show(tt(QStringLiteral("价格不能为空")));
            return;
        }
        if (!TypedNumber::readable(text, false)) {
            Toast::show(tt(QStringLiteral("请输入正确的数值")));
            return;
        }
        closeDialog(guard, true);
    };
    auto *price = new ItemEditor(pp);
    price->setObjectName(QStringLiteral("priceField"));
    col->addWidget(price);

    SaveAndCancelParams sp;
    sp.height = 34;
    sp.skipTraversal = false;
    sp.onCancel = [guard] {
        if (guard)
            closeDialog(guard, false);
    };
    sp.onSave = save;
    auto *buttons = new SaveAndCancel(sp);
    buttons->setObjectName(QStringLiteral("saveAndCancel"));
    col->addWidget(buttons);

    // The window focuses its first field when it opens; the price is the one asked for.
    QPointer<ItemEditor> priceGuard = price;
    QTimer::singleShot(0, price, [priceGuard] {
        if (priceGuard)
            priceGuard->editor()->setFocus(Qt::OtherFocusReason);
    });
    const ScaffoldDialogOptions dialogOptions;
    const QVariant answer = co_await showScaffoldDialog(form, dialogOptions);
    if (!answer.toBool())
        co_return std::nullopt;
    // The code shown in the barcode field is saved (as code and barcode); emptied, the loaded one.
    QString saveCode = fields->barcode->text().trimmed();
    if (saveCode.isEmpty())
        saveCode = loadedCode;
    const std::optional<BillGoodsData> goods = co_await GoodsInfoModel::postBarCodeGoods(
        saveCode, fields->remark->text(), fields->name->text(), fields->image, levelId, fields->unit->text(),
        TypedNumber::read(fields->price->text(), false).value_or(0.0)); // refused above unless readable
    co_return goods;
}
