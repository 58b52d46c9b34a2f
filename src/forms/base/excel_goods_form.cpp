#include "forms/base/excel_goods_form.h"

#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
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
    ExIconButtonParams b;
    b.icon = kIconDownload;
    b.text = text;
    b.onPressed = std::move(onPressed);
    b.padding = EdgeInsets::symmetric(16, 8);
    b.borderColor = WidgetTheme::outline();
    b.skipTraversal = false; // reachable by the keyboard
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
    QPointer<QWidget> self(content);
    for (const AnswerButton &a : buttons) {
        ExIconButtonParams b;
        b.text = a.text;
        b.padding = EdgeInsets::symmetric(14, 6);
        b.borderColor = WidgetTheme::outline();
        b.skipTraversal = false;
        const auto pressed = a.onPressed;
        const bool closes = a.closes;
        b.onPressed = [self, pressed, closes] {
            if (closes && self)
                closeDialog(self, true);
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
                         excelimport::stepButton(tt(QStringLiteral("上传带货品的excel文件")), [] { upload(); },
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
                                                 FormRoutes::newTab(FormRouteList::buildForm(QStringLiteral("GoodsListForm"), args),
                                                                    QStringLiteral("GoodsListForm"), std::nullopt, args);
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
