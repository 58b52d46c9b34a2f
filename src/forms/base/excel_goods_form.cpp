#include "forms/base/excel_goods_form.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "util/image_utils.h"
#include "util/pub_function.h"
#include "widgets/dialog/dialog_route.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QHeaderView>
#include <QPointer>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIconDownload = 0xE67B;
const QRgb kBadgeColors[] = {0xFFFF9800, 0xFF4CAF50, 0xFF2196F3}; // orange, green, blue

QLabel *plainLabel(const QString &text, QWidget *parent = nullptr) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// A sheet drawn as a small grid with a header row.
class SheetPicture : public QWidget {
public:
    SheetPicture() {
        setObjectName(QStringLiteral("home/excel"));
        setMinimumSize(160, 110);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
        p.fillRect(r, QColor(0xFFF5F9F5));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 6), QColor(0xFF1D7044));
        p.setPen(QPen(QColor(0xFFB0C4B8), 1));
        for (int i = 1; i < 6; ++i)
            p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 6), QPointF(r.right(), r.top() + r.height() * i / 6));
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(r.left() + r.width() * i / 4, r.top()), QPointF(r.left() + r.width() * i / 4, r.bottom()));
        p.drawRect(r);
    }
};
ExIconButtonParams excelStepButtonParams(const QString &text) {
    ExIconButtonParams b;
    b.icon = kIconDownload;
    b.text = text;
    b.padding = EdgeInsets::symmetric(16, 8);
    b.borderColor = WidgetTheme::outline();
    b.skipTraversal = false; // reachable by the keyboard
    return b;
}

} // namespace

namespace excelimport {

QWidget *stepCard(int step, const QString &text, QWidget *below) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("step%1").arg(step));
    card->setFrameShape(QFrame::StyledPanel);
    auto *lay = new QVBoxLayout(card);
    lay->setContentsMargins(16, 16, 16, 16);
    auto *badge = new QLabel(QString::number(step));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(32, 32);
    badge->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:16px;font-weight:bold;")
                             .arg(QColor(kBadgeColors[(step - 1) % 3]).name()));
    lay->addWidget(badge, 0, Qt::AlignHCenter);
    auto *label = plainLabel(text);
    label->setObjectName(QStringLiteral("stepText"));
    label->setAlignment(Qt::AlignCenter);
    lay->addWidget(label);
    lay->addStretch(1);
    lay->addWidget(below, 0, Qt::AlignHCenter);
    lay->addStretch(1);
    return card;
}

QWidget *stepButton(const QString &text, std::function<void()> onPressed, const QString &objectName) {
    ExIconButtonParams b = excelStepButtonParams(text);
    b.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(b);
    button->setObjectName(objectName);
    return button;
}

QWidget *stepTaskButton(const QString &text, std::function<QCoro::Task<void>()> onPressed, const QString &objectName) {
    ExIconButtonParams b = excelStepButtonParams(text);
    b.onPressedTask = std::move(onPressed);
    auto *button = new ExIconButton(b);
    button->setObjectName(objectName);
    return button;
}

QWidget *sheetPicture() { return new SheetPicture; }

QCoro::Task<void> showAnswer(QString title, QStringList texts, QList<AnswerButton> buttons, bool dismissible) {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("excelImportAnswer"));
    content->setMinimumWidth(360);
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(20, 16, 20, 16);
    auto *heading = plainLabel(title);
    heading->setObjectName(QStringLiteral("answerTitle"));
    heading->setAlignment(Qt::AlignCenter);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    lay->addWidget(heading);
    for (const QString &t : texts) {
        auto *l = plainLabel(t);
        l->setObjectName(QStringLiteral("answerText"));
        lay->addWidget(l);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPointer<QWidget> dialog(content);
    for (const AnswerButton &a : buttons) {
        ExIconButtonParams b;
        b.text = a.text;
        b.padding = EdgeInsets::symmetric(14, 6);
        b.borderColor = WidgetTheme::outline();
        b.skipTraversal = false;
        const auto pressed = a.onPressed;
        const bool closes = a.closes;
        b.onPressed = [dialog, pressed, closes] {
            if (closes && dialog)
                closeDialog(dialog, true);
            if (pressed)
                pressed();
        };
        auto *button = new ExIconButton(b);
        button->setObjectName(QStringLiteral("answerButton"));
        row->addWidget(button);
    }
    lay->addLayout(row);
    CustomDialogOptions o;
    o.barrierDismissible = dismissible;
    co_await showCustomDialog(content, o);
}

QList<QStringList> billSampleRows() {
    const auto t = [](const char *s) { return tt(QString::fromUtf8(s)); };
    const auto price = [](double v) { return roundToPrice(v, {.emptyZero = true}); };
    QList<QStringList> rows{
        {"0001", t("商品名称1"), t("张"), "80MM", "1", "", "", "1", price(100)},
        {"0001", t("商品名称1"), t("张"), "120MM", "1", "", "", "2", price(200)},
        {"0002", t("示例商品"), t("件"), t("件"), "1", t("红色"), "42", "1", price(153)},
        {"0003", t("多包装商品"), t("个"), t("个"), "1", "", "", "1", price(10)},
        {"0003", t("多包装商品"), t("个"), t("件"), "12", "", "", "1", price(120)},
        {"0004", t("主副单位商品"), t("个"), t("个"), "1", "", "", "1", price(10), "5.5", "kg"},
    };
    for (QStringList &row : rows)
        while (row.size() < ExcelModel::kBillSheetColumns)
            row << QString();
    return rows;
}

// The upload with the read's progress: the panel comes up once the read takes a while,
// counts the rows read and stops the read from its "取消".
QCoro::Task<BillSheetUpload> readBillSheet() {
    auto panel = std::make_shared<QPointer<CancellableProgress>>();
    // Started before the await: g++ 12 destroys temporaries of a co_await expression twice.
    XlsxProgressFn progress = [panel](const XlsxProgress &p) {
        if (!*panel)
            *panel = CancellableProgress::open(tt(QStringLiteral("正在读取excel文件...")));
        (*panel)->setText(ttArgs(QStringLiteral("正在读取excel文件，已读取%s行"), {QString::number(p.rows)}));
        (*panel)->setProgress(p.done, p.total);
        return !(*panel)->isCancelled();
    };
    std::function<void()> readEnded = [panel] {
        if (*panel)
            (*panel)->close();
    };
    QCoro::Task<BillSheetUpload> reading = ExcelModel::uploadBillSheet(std::move(progress), std::move(readEnded));
    BillSheetUpload upload = co_await std::move(reading);
    co_return std::move(upload);
}

namespace {
// The bill-line import's instructions: an upload started from them ends with them.
class BillImportContent : public QWidget {
public:
    ScreenWork work;
};

QCoro::Task<void> uploadIntoDialog(BillImportContent *dialog, std::shared_ptr<std::optional<XlsxSheet>> out) {
    const ScreenWork::Ticket self = dialog->work.alive();
    std::optional<BillSheetUpload> upload = co_await self(readBillSheet());
    if (!upload || !upload->closeDialog)
        co_return; // closed meanwhile, cancelled or refused: the dialog stays
    *out = std::move(upload->sheet);
    closeDialog(dialog, out->has_value());
}
} // namespace

QCoro::Task<std::optional<XlsxSheet>> showBillImportDialog(BM *bill, QPointer<QObject> screen) {
    const BillType billType = bill ? bill->typeId : BillType::Opening;
    auto accepted = std::make_shared<std::optional<XlsxSheet>>();
    auto *content = new BillImportContent;
    content->setObjectName(QStringLiteral("billImportDialog"));
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(20, 12, 20, 16);
    QPointer<QWidget> dialog(content);

    auto *top = new QHBoxLayout;
    ExIconButtonParams close;
    close.icon = 0xE7BA; // the dialogs' close glyph
    close.tooltip = tt(QStringLiteral("关闭"));
    close.skipTraversal = false;
    close.onPressed = [dialog] {
        if (dialog)
            closeDialog(dialog);
    };
    top->addWidget(new ExIconButton(close));
    auto *title = plainLabel(tt(QStringLiteral("导入说明")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    ExIconButtonParams help;
    help.icon = 0xE742;
    help.tooltip = tt(QStringLiteral("讲述怎么快速将类似盘点出的货品库存数据导入一张单据中。实现快速单据录入"));
    help.onPressed = [] { ImageUtils::openHttpUrl(QStringLiteral("sys/help/desktop/bill_import.mp4")); };
    auto *helpButton = new ExIconButton(help);
    helpButton->setObjectName(QStringLiteral("helpVideo"));
    top->addWidget(helpButton);
    lay->addLayout(top);

    auto *first = new QHBoxLayout;
    first->addWidget(plainLabel(tt(QStringLiteral("1、本导入用于批量录单，如果仅导入货品，可以直接去 货品->"))));
    ExIconButtonParams link;
    link.text = QStringLiteral(" ") + tt(QStringLiteral("货品导入")) + QStringLiteral(" ");
    link.skipTraversal = false;
    link.onPressed = [dialog] {
        if (dialog)
            closeDialog(dialog);
        FormRoutes::newTab(FormRouteList::buildForm(route::ExcelGoodsForm), route::ExcelGoodsForm);
    };
    auto *linkButton = new ExIconButton(link);
    linkButton->setObjectName(QStringLiteral("goodsImportLink"));
    first->addWidget(linkButton);
    first->addWidget(plainLabel(tt(QStringLiteral(" 模块进行excel导入。"))), 1);
    lay->addLayout(first);
    lay->addWidget(plainLabel(tt(QStringLiteral(
        "2、可以先点击下部【下载示例模板】按钮，下载后打开录入您的货品，也可新建文件直接按下图示例填写您的货品数据，第A列货号，B列名称，D列规格等。不能错乱。"))));

    // The sample grid: read-only, one column per sheet column.
    const QStringList titles{"货号", "品名", "单位", "规格", "换算比", "", "", "数量", "单价", "副单位数",
                             "副单位名", "批号", "生产日期", "保质期天数", "序列号", "仓库", "备注", "自定义一", "自定义二", "自定义三"};
    const QList<QStringList> samples = billSampleRows();
    auto *grid = new QTableWidget(int(samples.size()), ExcelModel::kBillSheetColumns);
    grid->setObjectName(QStringLiteral("sampleGrid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (int c = 0; c < ExcelModel::kBillSheetColumns; ++c) {
        QString name = c == 5 ? ExcelModel::colorTypeName() : c == 6 ? ExcelModel::sizeTypeName() : tt(titles.at(c));
        headers << QString(QChar(char16_t(u'A' + c))) + QStringLiteral("-") + name;
    }
    grid->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < samples.size(); ++r)
        for (int c = 0; c < ExcelModel::kBillSheetColumns; ++c)
            grid->setItem(r, c, new QTableWidgetItem(samples.at(r).at(c)));
    grid->setMinimumHeight(200);
    lay->addWidget(grid, 1);

    lay->addWidget(plainLabel(
        tt(QStringLiteral("4、货号或名称列必填写内容，如果货号或名称此前已添加到货品资料，软件会查找关联带入，找不到，作为新商品在单据保存后自动写入。")) +
        QLatin1Char('\n') +
        ttArgs(QStringLiteral("5、新商品单位名必填，规格不填则用单位名、%s和%s选填。如果是多规格颜色等，则分多行填写，单价不输入，软件会自动带出。"),
               {ExcelModel::colorTypeName(), ExcelModel::sizeTypeName()}) +
        QLatin1Char('\n') +
        tt(QStringLiteral("6、仓库可以不输入，默认用单据所选仓库，输入则判断是否存在并增加，生产日期如果输入则按照excel通用格式输入，序列号单元格可以逗号拼接输入多个。")) +
        QLatin1Char('\n') + tt(QStringLiteral("7、受单据限制，excel一次导入不超过500行记录，超过分多张单据导入。"))));

    auto *steps = new QHBoxLayout;
    steps->addStretch(1);
    steps->addWidget(stepButton(QStringLiteral("1、") + tt(QStringLiteral("下载Excel示例模板")),
                                [billType] { ExcelModel::downloadBillExcelGoods(billType); }, QStringLiteral("downloadButton")));
    steps->addWidget(plainLabel(QStringLiteral("→")));
    steps->addWidget(plainLabel(QStringLiteral("2、") + tt(QStringLiteral("添加商品到excel模板文件"))));
    steps->addWidget(plainLabel(QStringLiteral("→")));
    steps->addWidget(stepButton(QStringLiteral("3、") + tt(QStringLiteral("上传添加商品后的Excel文件")),
                                [content, accepted] { uploadIntoDialog(content, accepted); },
                                QStringLiteral("uploadButton")));
    steps->addStretch(1);
    lay->addLayout(steps);

    // Escape closes it as its close button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), content);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, content, [dialog] {
        if (dialog)
            closeDialog(dialog);
    });
    ScaffoldDialogOptions o;
    o.barrierDismissible = false;
    if (QWidget *host = DialogRoute::defaultHost())
        o.width = host->width() * 0.7;
    const QVariant result = co_await showScaffoldDialog(content, o);
    if (!screen || !result.toBool())
        co_return std::nullopt;
    co_return std::move(*accepted);
}

} // namespace excelimport

ExcelGoodsForm::ExcelGoodsForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ExcelGoodsForm"));
    auto *lay = new QVBoxLayout(this);
    ModuleTitleBarParams bar;
    bar.moduleId = kModuleId;
    lay->addWidget(new ModuleTitleBar(bar));
    auto *cards = new QHBoxLayout;
    cards->addWidget(excelimport::stepCard(
                         1, tt(QStringLiteral("点击下部按钮，下载系统默认的excel模板文件，用电脑excel相关文件编辑器打开")),
                         excelimport::stepButton(tt(QStringLiteral("下载货品excel模板文件")), [] { ExcelModel::downloadExcelGoods(); },
                                                 QStringLiteral("downloadButton"))),
                     1);
    cards->addWidget(excelimport::stepCard(
                         2, tt(QStringLiteral("在刚打开的excel文件中，按照行列格式要求，批量粘贴或录入货品资料后保存")),
                         excelimport::sheetPicture()),
                     1);
    cards->addWidget(excelimport::stepCard(
                         3, tt(QStringLiteral("点击下部按钮，将保存的文件上传到系统，系统自动解析并批量生成货品资料")),
                         excelimport::stepTaskButton(tt(QStringLiteral("上传带货品的excel文件")), [] { return upload(); },
                                                 QStringLiteral("uploadButton"))),
                     1);
    lay->addLayout(cards, 1);
}

QCoro::Task<void> ExcelGoodsForm::upload() {
    const std::optional<ExcelImportAnswer> answer = co_await ExcelModel::uploadExcelGoods();
    if (!answer)
        co_return;
    QStringList texts{ttArgs(QStringLiteral("已完成导入，%s，请到货品资料模块中查看导入的货品"), {answer->message})};
    QList<excelimport::AnswerButton> buttons{{tt(QStringLiteral("返回")), {}, true}};
    if (answer->code < 1) {
        buttons << excelimport::AnswerButton{tt(QStringLiteral("进入货品资料")),
                                             [] {
                                                 const RouteArgs args{{"mall", 0}};
                                                 FormRoutes::newTab(FormRouteList::buildForm(route::GoodsListForm, args),
                                                                    route::GoodsListForm, std::nullopt, args);
                                             },
                                             true};
    } else {
        texts << ttArgs(QStringLiteral("有%s个货品导入失败，\n系统已为你生成了excel文件及失败原因，可下载查看，修改后，重新导入."),
                        {QString::number(answer->code)});
        const QString data = answer->data;
        buttons << excelimport::AnswerButton{tt(QStringLiteral("查看未导入货品列表")),
                                             [data] { ExcelModel::saveNotImported(data, tt(QStringLiteral("未导入货品列表"))); },
                                             false};
    }
    co_await excelimport::showAnswer(tt(QStringLiteral("提示")), texts, buttons, false);
}

#include "moc_excel_goods_form.cpp"
