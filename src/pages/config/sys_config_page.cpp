#include "pages/config/sys_config_page.h"

#include "nav/form_routes.h"
#include "main/my_app.h"
#include "model/config/firm.h"
#include "network/session_hooks.h"
#include "pages/base/record_rows.h"
#include "ui/util/font_util.h"
#include "ui/util/tab_order.h"
#include "ui/util/theme_provider.h"
#include "util/env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/f_switch.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/image/load_image.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using Json = nlohmann::ordered_json;

namespace {


QStringList texts(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *s : list)
        out << tt(s);
    return out;
}

QList<std::optional<QString>> options(const QStringList &list) {
    QList<std::optional<QString>> out;
    for (const QString &s : list)
        out << s;
    return out;
}

QLabel *greyLine(const QString &text) {
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: grey;"));
    return l;
}

QWidget *card(const QList<QWidget *> &rows) {
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("card"));
    auto *lay = new QVBoxLayout(c);
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(2);
    for (QWidget *w : rows)
        lay->addWidget(w);
    return c;
}

QWidget *heading(const QString &text, const QString &line) {
    auto *w = new QWidget;
    auto *lay = RecordRows::column(w, {10, 10, 10, 2}, -1);
    auto *h = new QLabel(text);
    h->setFont(textStyle(15, {}, true).font());
    lay->addWidget(h);
    lay->addWidget(greyLine(line));
    return w;
}

// A language as its lists show it: its flag, then its name.
QWidget *flagAndName(const LanguageItem &lan, double flagHeight, const TextStyle &style) {
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *flag = new LoadAssetImage(QStringLiteral("flag/") + lan.assetFlag, flagHeight * 1.5, flagHeight, BoxFit::contain);
    flag->setObjectName(QStringLiteral("languageFlag"));
    row->addWidget(flag);
    auto *name = new QLabel(lan.name);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("languageName"));
    name->setFont(style.font());
    row->addWidget(name);
    return w;
}

ClickSelectItem *selectRow(const char *name, const QString &label, const QString &sub, const QStringList &list,
                           std::optional<int> selected, std::function<void(int)> onSelected,
                           std::optional<QString> value = std::nullopt, QWidget *valueWidget = nullptr,
                           std::function<QWidget *(const std::optional<QString> &, int)> itemBuilder = {}) {
    ClickSelectItemParams p;
    p.valueWidget = valueWidget;
    p.itemBuilder = std::move(itemBuilder);
    p.label = label;
    p.subLabel = sub;
    p.labelWidth = 200;
    p.options = options(list);
    p.selectedIndex = selected;
    p.value = value ? *value : (selected && *selected >= 0 && *selected < list.size() ? list[*selected] : QString());
    p.valueAlign = Qt::AlignRight;
    p.onSelected = std::move(onSelected);
    auto *row = new ClickSelectItem(p);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

ClickItem *tapRow(const char *name, const QString &label, const QString &sub, const QString &value,
                  std::function<void()> onTap) {
    ClickItemParams p;
    p.label = label;
    p.subLabel = sub;
    p.labelWidth = 200;
    p.value = value;
    p.valueAlign = Qt::AlignRight;
    p.onTap = std::move(onTap);
    auto *row = new ClickItem(p);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

QWidget *switchRow(const char *name, const QString &label, const QString &sub, bool value,
                   std::function<void(bool)> onChanged) {
    auto *lw = new QWidget;
    auto *ll = RecordRows::column(lw, {}, -1);
    ll->addWidget(new QLabel(label));
    if (!sub.isEmpty())
        ll->addWidget(greyLine(sub));
    ItemSwitchParams p;
    p.label = lw;
    p.value = value;
    p.onChanged = std::move(onChanged);
    p.takesFocus = true;
    auto *row = new ItemSwitch(p);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

QWidget *sliderRow(const char *name, const QString &label, double value, double min, double max,
                   std::function<void(double)> onChanged) {
    SliderBarParams p;
    p.label = new QLabel(label);
    p.labelWidth = 200;
    p.value = value;
    p.min = min;
    p.max = max;
    p.step = 1;
    p.onChanged = std::move(onChanged);
    auto *row = new SliderBar(p);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

// Where a widget sits under root: its index among the child widgets at each level.
QList<int> sysConfigFocusPath(const QWidget *root, const QWidget *w) {
    QList<int> path;
    if (!root || !w || !root->isAncestorOf(w) || w == root)
        return path;
    for (; w && w != root; w = w->parentWidget()) {
        const QList<QWidget *> siblings = w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        path.prepend(int(siblings.indexOf(const_cast<QWidget *>(w))));
    }
    return path;
}

// The widget at a path under root, when it is there and takes the keyboard.
QWidget *sysConfigAtPath(QWidget *root, const QList<int> &path) {
    if (!root || path.isEmpty())
        return nullptr;
    QWidget *w = root;
    for (int i : path) {
        const QList<QWidget *> children = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (i < 0 || i >= children.size())
            return nullptr;
        w = children.at(i);
    }
    return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) ? w : nullptr;
}

constexpr QRgb kColourSets[3][2] = {{0xFF4F4991, 0xFF8FA0DA}, {0xFF1472C8, 0xFF6C8FD4}, {0xFF604D55, 0xFFC98065}};

} // namespace

SysConfigPage::SysConfigPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("SysConfigPage"));
    m_work = SysConfigWork::fromSession();
}

SysConfigPage::~SysConfigPage() = default;

QWidget *SysConfigPage::title() {
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tt("系统设置"));
    label->setFont(textStyle(16, {}, true).font());
    label->setWordWrap(true);
    lay->addWidget(label);
    lay->addWidget(new ModuleVideoIcon(601));
    return w;
}

QCoro::Task<void> SysConfigPage::loadData() {
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    const std::optional<QList<SubjectDataLs>> accounts = co_await self(SysConfigModel::loadAccounts());
    if (!accounts)
        co_return;
    m_work.accounts = *accounts;
    // Only the receipt account row shows them: a pick open on another row (or the row the
    // keyboard is on) is left alone, where a whole redraw would drop it. A row not built yet
    // is built from them.
    if (findChild<QWidget *>(QStringLiteral("cashAccount")))
        replaceRow("cashAccount", cashAccountRow());
    else if (!bodyBuilding())
        redraw();
}

void SysConfigPage::replaceRow(const char *name, QWidget *fresh) {
    QWidget *old = findChild<QWidget *>(QString::fromLatin1(name));
    QLayout *holder = old && old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    if (!holder) {
        delete fresh;
        return;
    }
    const bool hadFocus = old->isAncestorOf(QApplication::focusWidget());
    // The control before the row in the Tab order, outside it.
    QWidget *prev = nullptr;
    const QList<QWidget *> own = tabStopsUnder(old);
    for (QWidget *w = own.isEmpty() ? old : own.first()->previousInFocusChain(); w && w != old;
         w = w->previousInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !old->isAncestorOf(w)) {
            prev = w;
            break;
        }
    delete holder->replaceWidget(old, fresh);
    // Its place among its siblings too, which the keyboard's way back after a redraw reads.
    fresh->stackUnder(old);
    old->hide();
    old->deleteLater();
    chainAfter(prev, fresh);
    if (QWidget *button = hadFocus ? fresh->findChild<QWidget *>(QStringLiteral("valueButton")) : nullptr)
        button->setFocus(Qt::OtherFocusReason);
}

void SysConfigPage::redraw() {
    // Rows redraw the page from their own signals: the rebuild waits until they returned.
    if (m_redrawQueued)
        return;
    m_redrawQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_redrawQueued = false;
        // The keyboard stays on the control it was on (a choice by keys ends on its row).
        QWidget *body = findChild<QWidget *>(QStringLiteral("sysConfigBody"));
        const QList<int> at = sysConfigFocusPath(body, QApplication::focusWidget());
        rebuildBody();
        // The part the keyboard was on is built at once; the body's first widget is the first
        // part, then each part is a heading and its card.
        if (!at.isEmpty() && bodyParts())
            bodyParts()->buildUpTo((at.first() + 1) / 2 - 1);
        if (QWidget *again = sysConfigAtPath(bodyWidget(), at))
            again->setFocus(Qt::OtherFocusReason);
    });
}

QList<QWidget *> SysConfigPage::bodyPart(int part) {
    switch (part) {
    case 0:
        return {displayCard()};
    case 1:
        return {heading(tt("国际化设置"), tt("设置语言、货币、时区等")), internationalCard()};
    case 2:
        return {heading(tt("小数位控制"), tt("例如：小数位设置为2，则1.555四舍五入显示为1.56")), decimalCard()};
    case 3:
        return {heading(tt("销售设置"), tt("主要用于销售开单的相关设置")), salesCard()};
    case 4:
        return {heading(tt("默认数据"), tt("设置开单、建档的默认值，用你最常见数据，减少工作量")), defaultsCard()};
    default:
        return {};
    }
}

QWidget *SysConfigPage::buildBody() {
    if (m_styleList.isEmpty()) {
        m_styleList = SysConfigModel::styleSamples();
        m_userSysFont = SpUtil::getBool(QStringLiteral("userSysFont"));
    }
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("sysConfigBody"));
    // The page's own texts follow the slider before the scale is saved.
    QFont f = body->font();
    const double base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    f.setPointSizeF(base * m_work.fontScale / (ENV::fontScaleFactor > 0 ? ENV::fontScaleFactor : 1.0));
    body->setFont(f);
    body->setProperty("textScale", m_work.fontScale);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The first card is shown at once, the others follow one a turn.
    for (QWidget *w : bodyPart(0))
        col->addWidget(w);
    col->addStretch(1);
    QList<std::function<QList<QWidget *>()>> later;
    for (int part = 1; part < kBodyParts; ++part)
        later << [this, part] { return bodyPart(part); };
    buildLater(body, std::move(later));
    return body;
}

QWidget *SysConfigPage::displayCard() {
    QList<QWidget *> rows;
    rows << sliderRow("fontScale", tt("系统字体缩放"), std::round(m_work.fontScale * 30), 20, 40, [this](double v) {
        m_work.fontScale = v / 30.0;
        redraw();
    });
    rows << switchRow("userSysFont", tt("使用内部字体"), tt("若某些操作系统字体显示不理想，可尝试切换"), m_userSysFont,
                      [this](bool on) { setUserSysFont(on); });

    auto *colours = new QWidget;
    colours->setObjectName(QStringLiteral("themeColor"));
    auto *cl = new QHBoxLayout(colours);
    cl->setContentsMargins(0, 4, 0, 4);
    auto *cLabel = new QWidget;
    auto *cll = RecordRows::column(cLabel, {}, -1);
    cll->addWidget(new QLabel(tt("系统主色")));
    cll->addWidget(greyLine(tt("系统大多数需要提醒性的文字、按钮、图标色彩")));
    cl->addWidget(cLabel, 1);
    const int current = int(SpUtil::getInt(QStringLiteral("sysThemeColor")).value_or(0));
    for (int i = 0; i < 3; ++i) {
        auto *square = new QPushButton(i == current ? QStringLiteral("✓") : QString());
        square->setObjectName(QStringLiteral("colour%1").arg(i));
        square->setFixedSize(28, 28);
        const QColor c = QColor::fromRgba(kColourSets[i][ENV::isDarkMode ? 1 : 0]);
        square->setStyleSheet(QStringLiteral("background: %1; color: white; border: none;").arg(c.name()));
        connect(square, &QPushButton::clicked, this, [this, i] { chooseThemeColor(i); });
        cl->addWidget(square);
    }
    rows << colours;
    rows << selectRow("themeMode", tt("系统色彩模式"), QString(), texts({"跟随系统", "白色模式", "暗黑模式"}),
                      int(ThemeProvider::getThemeMode()), [this](int i) { chooseThemeMode(i); });
    rows << selectRow("minusStock", tt("允许负库存出库"), tt("下单时，是否允许负库存出库"), texts({"仅提示", "允许", "禁止"}),
                      int(m_work.minusStock), [this](int i) {
                          m_work.minusStock = i;
                          redraw();
                      });
    rows << selectRow("costMethod", tt("成本算法"), tt("系统默认成本算法"), texts({"加权平均"}), 0, [](int) {});
    rows << selectRow("batchGoodsFlow", tt("批次保质期出库规则"),
                      m_work.batchGoodsFlow == 0 ? tt("出库时，如不选择，则自动按照时间先进先出")
                                                 : tt("出库时，每次都需选择批次或保质期"),
                      texts({"先进先出", "手工指定"}), int(m_work.batchGoodsFlow), [this](int i) {
                          m_work.batchGoodsFlow = i;
                          redraw();
                      });
    rows << selectRow("printBillControl", tt("单据打印控制"), tt("控制单据不同状态下打印"),
                      texts({"不控制", "下单后才能打印"}), m_work.printBillControl != 0 ? 1 : 0, [this](int i) {
                          m_work.printBillControl = i;
                          redraw();
                      });
    rows << switchRow("dualUnit", tt("副单位"), tt("出入库及报表统计支持主副两个单位的数量"), m_work.dualUnit,
                      [this](bool on) { m_work.dualUnit = on; });
    rows << skuBlock();
    return card(rows);
}

QWidget *SysConfigPage::skuBlock() {
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("sku"));
    auto *lay = new QVBoxLayout(block);
    lay->setContentsMargins(0, 6, 0, 0);
    auto *head = new QHBoxLayout;
    auto *h = new QLabel(tt("SKU设置"));
    h->setFont(textStyle(14, {}, true).font());
    head->addWidget(h);
    head->addWidget(new ModuleVideoIcon(105));
    head->addStretch(1);
    lay->addLayout(head);
    lay->addWidget(greyLine(tt("定义货品库存管理深度，即同一货品出入库可选择更细的规格")));
    struct Level {
        const char *label;
        QString *name;
        bool *open; // none: the first level, always on
        const char *key;
    };
    const Level levels[] = {{"一级SKU：", &m_work.specTypeName, nullptr, "sku1"},
                            {"二级SKU：", &m_work.colorTypeName, &m_work.colorTypeOpen, "sku2"},
                            {"三级SKU：", &m_work.sizeTypeName, &m_work.sizeTypeOpen, "sku3"}};
    for (const Level &lv : levels) {
        auto *row = new QWidget;
        row->setObjectName(QString::fromLatin1(lv.key));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 2, 0, 2);
        auto *label = new QLabel(tt(lv.label));
        label->setFixedWidth(90);
        rl->addWidget(label);
        const bool on = !lv.open || *lv.open;
        TextEditorParams tp;
        tp.maxLines = 1;
        tp.enabled = lv.open && on;
        tp.iniValue = *lv.name;
        QString *target = lv.name;
        tp.onChanged = [target](const QString &t) { *target = t; };
        tp.style = lv.open ? textStyle(13, on ? QColor() : QColor(0xFFBBBBBB), on) : textStyle(13, QColor(0xFF999999));
        auto *editor = new TextEditor(tp);
        editor->setObjectName(QStringLiteral("name"));
        rl->addWidget(editor, 1);
        ExCheckBoxParams cp;
        cp.value = on;
        cp.enabled = lv.open != nullptr;
        cp.text = !lv.open ? tt("默认开启") : on ? tt("已开启") : tt("已关闭");
        cp.takesFocus = true;
        bool *open = lv.open;
        cp.onChanged = [this, open](bool v) {
            if (!open) {
                Toast::show(tt("货品必须要有规格SKU，不能取消和修改"));
                return;
            }
            *open = v;
            redraw();
        };
        auto *box = new ExCheckBox(cp);
        box->setObjectName(QStringLiteral("open"));
        rl->addWidget(box);
        lay->addWidget(row);
    }
    return block;
}

QWidget *SysConfigPage::internationalCard() {
    QList<QWidget *> rows;
    QStringList lanNames;
    for (const LanguageItem &lan : Language::lanList())
        lanNames << lan.name;
    // Both the row and its list draw each language with its flag; the list marks none.
    const auto entry = [](const std::optional<QString> &, int index) -> QWidget * {
        auto *box = new QWidget;
        box->setFixedHeight(60);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(10, 0, 10, 0);
        if (index >= 0 && index < Language::lanList().size())
            row->addWidget(flagAndName(Language::lanList()[index], 24, textStyle(14.2)));
        row->addStretch(1);
        return box;
    };
    ClickSelectItem *language = selectRow("language", tt("当前语言"), tt("设置语言环境"), lanNames, std::nullopt,
                                          [this](int i) { chooseLanguage(i); }, Language::currLan().name,
                                          flagAndName(Language::currLan(), 16, textStyle(14)), entry);
    rows << language;
    rows << tapRow("currency", tt("货币符号"), tt("选择货币符号，custom可自定义"), m_work.currency,
                   [this] { pickCurrency(); });

    auto *position = new QWidget;
    position->setObjectName(QStringLiteral("currencyPosition"));
    auto *pl = new QHBoxLayout(position);
    pl->setContentsMargins(0, 4, 0, 4);
    auto *pLabel = new QWidget;
    auto *pll = RecordRows::column(pLabel, {}, -1);
    pll->addWidget(new QLabel(tt("符号位置")));
    auto *example = greyLine(SysConfigModel::currencyExample(m_work.currency, m_work.currencyPosition));
    example->setObjectName(QStringLiteral("currencyExample"));
    pll->addWidget(example);
    pl->addWidget(pLabel, 1);
    CheckBoxListParams cbp;
    cbp.labels = texts({"前面", "后面"});
    cbp.selectedIndex = int(m_work.currencyPosition);
    cbp.takesFocus = true;
    cbp.onChanged = [this](const QList<int> &sel) {
        if (sel.isEmpty())
            return;
        m_work.currencyPosition = sel.first();
        redraw();
    };
    pl->addWidget(new CheckBoxList(cbp));
    rows << position;

    rows << currencyStyleRow();
    const auto &dates = TimeUtils::dateFormatMap();
    QStringList dateKeys;
    for (const auto &[k, v] : dates)
        dateKeys << k;
    const int dateAt = SysConfigModel::formatIndex(dates, m_work.dateFormat);
    rows << selectRow("dateFormat", tt("日期格式"),
                      tt("示例") + QLatin1Char(' ') + QDate::currentDate().toString(m_work.dateFormat), dateKeys,
                      dateAt >= 0 ? std::optional<int>(dateAt) : std::nullopt,
                      [this](int i) {
                          m_work.dateFormat = TimeUtils::dateFormatMap().value(i).second;
                          redraw();
                      },
                      m_work.dateFormat);
    const auto &times = TimeUtils::timeFormatMap();
    QStringList timeKeys;
    for (const auto &[k, v] : times)
        timeKeys << k;
    const int timeAt = SysConfigModel::formatIndex(times, m_work.timeFormat);
    rows << selectRow("timeFormat", tt("时间格式"),
                      tt("示例") + QLatin1Char(' ') + QTime::currentTime().toString(m_work.timeFormat), timeKeys,
                      timeAt >= 0 ? std::optional<int>(timeAt) : std::nullopt,
                      [this](int i) {
                          m_work.timeFormat = TimeUtils::timeFormatMap().value(i).second;
                          redraw();
                      },
                      m_work.timeFormat);
    rows << tapRow("timeZone", tt("时区选择"), tt("选择你所在的时区"), SysConfigModel::timeZoneText(m_work.utc),
                   [this] { pickTimeZone(); });
    return card(rows);
}

QWidget *SysConfigPage::currencyStyleRow() {
    return selectRow("currencyStyle", tt("数字间隔风格"), tt("设置多位数字间隔风格"), m_styleList,
                     int(m_work.currencyStyle), [this](int i) {
                         m_work.currencyStyle = i;
                         // Only its own row shows the style: the page is not built again for it.
                         QTimer::singleShot(0, this, [this] { replaceRow("currencyStyle", currencyStyleRow()); });
                     });
}

QWidget *SysConfigPage::decimalCard() {
    QList<QWidget *> rows;
    rows << sliderRow("decimalQty", tt("数量小数位"), m_work.decimalQty, 0, 4, [this](double v) { m_work.decimalQty = v; });
    rows << sliderRow("decimalTotal", tt("金额小数位"), m_work.decimalTotal, 0, 4, [this](double v) {
        m_work.decimalTotal = v;
        redraw();
    });
    rows << sliderRow("decimalPrice", tt("单价小数位"), m_work.decimalPrice, 0, 4,
                      [this](double v) { m_work.decimalPrice = v; });
    rows << sliderRow("decimalDiscount", tt("折扣率小数位"), m_work.decimalDiscount, 0, 4,
                      [this](double v) { m_work.decimalDiscount = v; });
    rows << switchRow("zeroPadding", tt("小数位补零"), tt("小数位数不足时补0，例如1.2显示为1.20"), m_work.zeroPadding,
                      [this](bool on) { m_work.zeroPadding = on; });
    return card(rows);
}

QWidget *SysConfigPage::salesCard() {
    QList<QWidget *> rows;
    rows << selectRow("billRound", tt("销售单抹零"), tt("选择销售单抹零优惠位数"), SysConfigModel::roundTexts(),
                      SysConfigModel::roundPosition(m_work.billRound), [this](int i) {
                          m_work.billRound = SysConfigModel::roundValue(i);
                          redraw();
                      });
    rows << selectRow("roundType", tt("销售单抹零方式"), tt("销售单启用抹零后的金额收位方式"),
                      texts({"四舍五入", "只舍不入", "只入不舍"}), int(m_work.roundType), [this](int i) {
                          m_work.roundType = i;
                          redraw();
                      });
    rows << cashAccountRow();
    return card(rows);
}

QWidget *SysConfigPage::cashAccountRow() {
    QStringList names{tt("无")};
    int at = 0;
    for (qsizetype i = 0; i < m_work.accounts.size(); ++i) {
        names << m_work.accounts[i].name;
        if (m_work.accounts[i].code == m_work.defaultCashCode)
            at = int(i + 1);
    }
    return selectRow("cashAccount", tt("自动收款账户"), tt("设置销售单下单自动按此账户收款结清"), names, at, [this](int i) {
        m_work.defaultCashCode = i == 0 ? QString() : m_work.accounts.value(i - 1).code;
        redraw();
    });
}

QWidget *SysConfigPage::defaultsCard() {
    QList<QWidget *> rows;
    rows << tapRow("defaultCustomer", tt("默认客户"), tt("销售开单默认带入客户"), m_work.custName, [this] { pickCustomer(); });
    rows << tapRow("defaultSupplier", tt("默认供应商"), tt("进货开单默认带入供应商"), m_work.splName,
                   [this] { pickSupplier(); });
    rows << tapRow("defaultWarehouse", tt("默认仓库"), tt("做单默认带入仓库"), m_work.whseName, [this] { pickWarehouse(); });
    rows << tapRow("defaultClass", tt("默认分类"), tt("新建货品默认分类"), m_work.className, [this] { pickGoodsClass(); });
    rows << tapRow("defaultUnit", tt("默认单位"), tt("新建货品默认单位"), m_work.unitName, [this] { pickUnit(); });
    QStringList levels;
    for (const PriceLevelData &l : Firm::priceLevelList)
        levels << l.name.value_or(QString());
    rows << selectRow("defaultPriceLevel", tt("默认报价类型"), tt("新建客户的默认报价类型"), levels, std::nullopt,
                      [this](int i) { choosePriceLevel(i); },
                      Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.value_or(QString()) : QString());
    return card(rows);
}

// ---- immediate effects

void SysConfigPage::chooseThemeMode(int index) {
    if (index == int(ThemeProvider::getThemeMode()) || index < 0 || index > 2)
        return;
    m_work.themeMode = index;
    if (ThemeProvider *p = ThemeProvider::instance())
        p->setTheme(ThemeMode(index));
    else
        SpUtil::putInt(QStringLiteral("sysThemeMode"), index);
    redraw();
}

void SysConfigPage::chooseThemeColor(int index) {
    m_work.themeColor = index;
    SpUtil::putInt(QStringLiteral("sysThemeColor"), index);
    ENV::resetDarkValue();
    if (ThemeProvider *p = ThemeProvider::instance())
        p->notify();
    redraw();
}

void SysConfigPage::setUserSysFont(bool on) {
    m_userSysFont = on;
    SpUtil::putBool(QStringLiteral("userSysFont"), on);
    if (on)
        FontUtil::setSystemHarmonyOSFont();
    else
        Toast::show(tt("关闭内部字体，退出软件重启后生效"));
}

QCoro::Task<void> SysConfigPage::chooseLanguage(int index) {
    const auto &lans = Language::lanList();
    if (index < 0 || index >= lans.size())
        co_return;
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    if (co_await self(Language::changeLan(lans[index])))
        redraw();
}

void SysConfigPage::choosePriceLevel(int index) {
    if (index < 0 || index >= Firm::priceLevelList.size())
        return;
    SysConfigModel::applyDefaultPriceLevel(Firm::priceLevelList[index]);
    redraw();
}

// ---- saving

QCoro::Task<void> SysConfigPage::onSaveInfo() {
    const ScreenWork::Ticket self = InfoPageState::work().alive();
    SysConfigSaveSteps steps;
    // A restart already took the page with the whole screen tree; nothing is left to close.
    auto restarted = std::make_shared<bool>(false);
    steps.restartApp = [self, this, restarted] {
        *restarted = true;
        if (self)
            RestartWidget::restartApp(this);
    };
    steps.closePage = [self, restarted] {
        if (self && !*restarted)
            Routes::inst().back(QVariant(true));
    };
    steps.toSignIn = [] {
        if (sessionHooks().backToLogin)
            sessionHooks().backToLogin();
    };
    co_await SysConfigModel::save(m_work, std::move(steps));
}

#include "moc_sys_config_page.cpp"
