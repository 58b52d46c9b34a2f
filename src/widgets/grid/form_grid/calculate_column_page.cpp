#include "widgets/grid/form_grid/calculate_column_page.h"

#include "util/dialog_hooks.h"
#include "util/language.h"
#include "ui/util/theme_provider.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// A button of the page: reached with Tab like every action of the page; it acts only while
// the page is there.
ExIconButton *pageButton(QWidget *parent, ExIconButtonParams p, ScreenWork::Ticket self, std::function<void()> action) {
    p.skipTraversal = false;
    p.onPressed = [self, action] {
        if (self)
            action();
    };
    return new ExIconButton(p, parent);
}

// A check box that keeps `flag` (a member of the page) while the page is there.
ExCheckBox *flagBox(QWidget *page, const QString &text, const QString &tooltip, ScreenWork::Ticket self, bool &flag) {
    ExCheckBoxParams p;
    p.text = text;
    p.tooltip = tooltip;
    p.value = flag;
    p.onChanged = [self, &flag](bool v) {
        if (self)
            flag = v;
    };
    return new ExCheckBox(p, page);
}
} // namespace

const QStringList &CalculateColumnPage::shownSigns() {
    static const QStringList s{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("×"), QStringLiteral("÷")};
    return s;
}
const QStringList &CalculateColumnPage::storedSigns() {
    static const QStringList s{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")};
    return s;
}

CalculateColumnPage::CalculateColumnPage(LatticeColumnPtr column, std::vector<LatticeColumnPtr> operandColumns,
                                         QWidget *parent)
    : QWidget(parent), m_column(std::move(column)), m_operands(std::move(operandColumns)) {
    m_steps = m_column->calcList;
    m_showTotal = m_column->showTotal;
    m_readOnly = m_column->readOnly;
    m_decimalLen = m_column->decimals();
    m_operands.push_back(LatticeColumn::create(kInputField, tt(QStringLiteral("输入")), LatticeColumnType::text()));

    auto *outer = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *heading = new QLabel(tt(QStringLiteral("添加计算公式")), this);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    bar->addWidget(heading);
    bar->addStretch();
    ExIconButtonParams saveB;
    saveB.text = tt(QStringLiteral("保存"));
    const ScreenWork::Ticket self = work().alive();
    bar->addWidget(pageButton(this, saveB, self, [this] { save(); }));
    outer->addLayout(bar);

    auto *help = new QLabel(this);
    help->setObjectName(QStringLiteral("help"));
    help->setWordWrap(true);
    help->setTextFormat(Qt::RichText);
    outer->addWidget(help);

    auto *row = new QHBoxLayout;
    m_title = new QLineEdit(m_column->title, this);
    m_title->setPlaceholderText(tt(QStringLiteral("输入列名")));
    connect(m_title, &QLineEdit::returnPressed, this, [this] {
        redraw();
        focusNextChild();
    });
    row->addWidget(m_title, 2);
    auto *eq = new QLabel(QStringLiteral("="), this);
    eq->setObjectName(QStringLiteral("equals"));
    row->addWidget(eq);
    ExIconButtonParams okB;
    okB.icon = 0xE6E0;
    auto *ok = pageButton(this, okB, self, [this] { redraw(); });
    ok->setObjectName(QStringLiteral("confirmTitle"));
    row->addWidget(ok);
    m_formula = new QLabel(this);
    QFont ff = m_formula->font();
    ff.setBold(true);
    m_formula->setFont(ff);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_formula);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(36);
    row->addWidget(scroll, 5);
    ExIconButtonParams delB;
    delB.icon = 0xE771;
    auto *del = pageButton(this, delB, self, [this] { deleteStep(); });
    del->setObjectName(QStringLiteral("deleteStep"));
    row->addWidget(del);
    outer->addLayout(row);

    m_choices = new QWidget(this);
    m_choicesLayout = new QVBoxLayout(m_choices);
    m_choicesLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_choices);
    outer->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(flagBox(this, tt(QStringLiteral("显示合计")), tt(QStringLiteral("提示：只有数值型的结果才能显示合计")),
                              self, m_showTotal));
    bottom->addWidget(flagBox(this, tt(QStringLiteral("不可修改")), tt(QStringLiteral("即不能在网格进行编辑和输入")),
                              self, m_readOnly));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 6);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setValue(std::clamp(m_decimalLen, 0, 6));
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { setDecimalLen(v); });
    bottom->addWidget(m_slider);
    m_decimals = new QLabel(this);
    bottom->addWidget(m_decimals);
    outer->addLayout(bottom);
    setMinimumSize(640, 360);
    redraw();
}

bool CalculateColumnPage::isCalcColumn() const {
    return m_column->type && m_column->type->kind() == LatticeColumnKind::calc;
}

QString CalculateColumnPage::titleText() const { return m_title->text(); }

void CalculateColumnPage::setTitleText(const QString &text) {
    m_title->setText(text);
    redraw();
}

void CalculateColumnPage::setDecimalLen(int len) {
    m_decimalLen = std::clamp(len, 0, 6);
    if (m_slider->value() != m_decimalLen)
        m_slider->setValue(m_decimalLen);
    m_decimals->setText(ttArgs(QStringLiteral("保留小数%s位"), QStringList{QString::number(m_decimalLen)}));
}

bool CalculateColumnPage::offersOperands() const {
    return !m_drawnTitle.isEmpty() && (m_steps.isEmpty() || m_steps.last().type == CalcListType::sign);
}

bool CalculateColumnPage::offersSigns() const {
    return !m_drawnTitle.isEmpty() && !m_steps.isEmpty() && m_steps.last().type == CalcListType::value;
}

QCoro::Task<void> CalculateColumnPage::chooseOperand(LatticeColumnPtr column) {
    if (!offersOperands() || !column)
        co_return;
    if (column->field == kInputField) {
        const ScreenWork::Ticket self = work().alive();
        auto *heading = new QLabel(tt(QStringLiteral("请输入参与计算的数值或文字")));
        heading->setAlignment(Qt::AlignCenter);
        InputDialogOptions o;
        o.maxLength = 50;
        const std::optional<QString> answer = co_await self(showInputDialog(heading, o));
        if (!answer || answer->isEmpty())
            co_return;
        addLiteral(*answer);
        co_return;
    }
    m_steps << CalcListItem{column->field, CalcListType::value, column->title};
    redraw();
}

void CalculateColumnPage::addLiteral(const QString &text) {
    if (text.isEmpty() || !offersOperands())
        return;
    m_steps << CalcListItem{QString(), CalcListType::value, text};
    redraw();
}

void CalculateColumnPage::chooseSign(int index) {
    if (!offersSigns() || index < 0 || index >= storedSigns().size())
        return;
    m_steps << CalcListItem{QString(), CalcListType::sign, storedSigns()[index]};
    redraw();
}

QCoro::Task<void> CalculateColumnPage::deleteStep() {
    if (isCalcColumn() && m_steps.size() == 1) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("确认删除当前计算列？"));
        const ScreenWork::Ticket self = work().alive();
        const ScreenWork::Answer<bool> ok = co_await self(DialogHooks::showConfirm(ask));
        if (!ok.yes())
            co_return;
        m_steps.clear();
        finish(2);
        co_return;
    }
    if (!m_steps.isEmpty()) {
        m_steps.removeLast();
        redraw();
    }
}

bool CalculateColumnPage::save() {
    if (m_steps.isEmpty() && isCalcColumn()) {
        Toast::show(tt(QStringLiteral("数据为空，无法进行处理")));
        return false;
    }
    QList<CalcListItem> steps = m_steps;
    if (!steps.isEmpty() && steps.last().type == CalcListType::sign)
        steps.removeLast();
    if (!steps.isEmpty() && steps.first().type == CalcListType::sign)
        steps.removeFirst();
    if (steps.size() > kMaxSteps) {
        Toast::show(tt(QStringLiteral("计算表达式太长！请简化后再保存")));
        return false;
    }
    m_column->title = m_title->text();
    m_column->calcList = steps;
    m_column->showTotal = m_showTotal;
    m_column->readOnly = m_readOnly;
    if (m_column->type) {
        const auto kind = m_column->type->kind();
        if (kind == LatticeColumnKind::calc || kind == LatticeColumnKind::text || kind == LatticeColumnKind::custom)
            m_column->type->setDecimalLen(m_decimalLen);
    }
    finish(1);
    return true;
}

void CalculateColumnPage::finish(int result) { Q_EMIT finished(result); }

void CalculateColumnPage::redraw() {
    m_drawnTitle = m_title->text().trimmed();
    const QString base = tt(QStringLiteral(
        "此处可以添加或者设置部分列的数据计算方式，例如添加：┋面积列 = 长度列 ｘ 宽度列┋。注意：只有数值型的列才能进行乘除运算，"
        "文字型的列只能通过加运算连接一起。"));
    QString html = base.toHtmlEscaped();
    const int a = int(html.indexOf(QStringLiteral("┋")));
    const int b = a < 0 ? -1 : int(html.indexOf(QStringLiteral("┋"), a + 1));
    if (a >= 0 && b > a)
        html = html.left(a) + QStringLiteral("<span style=\"color:orange\">") + html.mid(a + 1, b - a - 1) +
               QStringLiteral("</span>") + html.mid(b + 1);
    if (m_drawnTitle.isEmpty())
        html += tt(QStringLiteral("请先输入列名然后按回车或勾选确认...")).toHtmlEscaped();
    if (auto *help = findChild<QLabel *>(QStringLiteral("help")))
        help->setText(QStringLiteral("<span style=\"color:grey\">") + html + QStringLiteral("</span>"));
    if (auto *eq = findChild<QLabel *>(QStringLiteral("equals")))
        eq->setVisible(!m_drawnTitle.isEmpty());
    if (auto *ok = findChild<QWidget *>(QStringLiteral("confirmTitle")))
        ok->setVisible(m_drawnTitle.isEmpty());
    if (auto *del = findChild<QWidget *>(QStringLiteral("deleteStep")))
        del->setVisible(!m_steps.isEmpty() || isCalcColumn());
    QStringList parts;
    for (const auto &s : m_steps)
        parts << s.val.toString();
    m_formula->setText(parts.join(QLatin1Char(' ')));
    setDecimalLen(m_decimalLen);

    // The button whose press redraws the page is still in its own press handler: the old
    // choices go once that has returned.
    while (QLayoutItem *item = m_choicesLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const ScreenWork::Ticket self = work().alive();
    if (offersOperands() || offersSigns()) {
        auto *prompt = new QLabel(offersOperands() ? tt(QStringLiteral("请先点选要参与计算的列或点击输入："))
                                                   : tt(QStringLiteral("请点选加减乘除运算方式：")),
                                  m_choices);
        m_choicesLayout->addWidget(prompt);
        auto *buttons = new QWidget(m_choices);
        auto *wrap = new QHBoxLayout(buttons);
        wrap->setContentsMargins(0, 0, 0, 0);
        if (offersOperands()) {
            for (const auto &c : m_operands) {
                ExIconButtonParams p;
                p.text = c->title;
                if (c->field == kInputField)
                    p.textStyle = textStyle(13, RGB::primary);
                p.borderColor = QColor(0xE5, 0xE5, 0xE5);
                LatticeColumnPtr col = c;
                wrap->addWidget(pageButton(buttons, p, self, [this, col] { chooseOperand(col); }));
            }
        } else {
            for (int i = 0; i < shownSigns().size(); ++i) {
                ExIconButtonParams p;
                p.text = shownSigns()[i];
                p.width = 40;
                p.borderColor = QColor(0xE5, 0xE5, 0xE5);
                wrap->addWidget(pageButton(buttons, p, self, [this, i] { chooseSign(i); }));
            }
        }
        wrap->addStretch();
        m_choicesLayout->addWidget(buttons);
    }
}

#include "moc_calculate_column_page.cpp"
