#include "pages/config/dangerous_pages.h"

#include "model/common_model.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int dangerousPagesBackupIcon = 0xE773;

QLabel *dangerousPagesLabel(const QString &text, bool bold = false, bool grey = false, QWidget *parent = nullptr) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    if (grey)
        l->setStyleSheet(QStringLiteral("color: grey;"));
    return l;
}

// The window's way out besides Escape: closes the route the page is shown in.
ExIconButton *dangerousPagesCloseButton(QWidget *page) {
    ExIconButtonParams p;
    p.icon = 0xE7BA; // the dialogs' close glyph
    p.iconSize = 20;
    p.tooltip = tt(QStringLiteral("关闭"));
    p.skipTraversal = false;
    QPointer<QWidget> guard(page);
    p.onPressed = [guard] {
        if (guard)
            closeDialog(guard);
    };
    auto *b = new ExIconButton(p, page);
    b->setObjectName(QStringLiteral("closeButton"));
    return b;
}

QLabel *dangerousPagesTitle(const QString &text, QWidget *parent) {
    auto *l = dangerousPagesLabel(text, true, false, parent);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}
} // namespace

// ---- data reset ----

AccountInitPage::AccountInitPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountInitPage"));
    auto *outer = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(dangerousPagesCloseButton(this));
    titleRow->addStretch(1);
    titleRow->addWidget(dangerousPagesTitle(tt(QStringLiteral("账套初始化")), this));
    // The reset module's help video, when the help list has one.
    m_video = new ModuleVideoIcon(606, std::nullopt, 20, std::nullopt, this);
    titleRow->addWidget(m_video);
    titleRow->addStretch(1);
    outer->addLayout(titleRow);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->addWidget(new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14, QColor(Qt::red), true))},
                                     tt(QStringLiteral("账套初始化主要用于特殊情况下，需要将所有业务单据数据清空，类似用于清除此前试用数据等。重新开始做单做账。┋警告：删除后将不可恢复！┋"))));
    // Bills always go: the switch turns itself back on.
    ItemSwitchParams bills;
    bills.label = dangerousPagesLabel(tt(QStringLiteral("删除所有业务单据")), true);
    bills.value = true;
    auto billRef = std::make_shared<QPointer<ItemSwitch>>();
    bills.onChanged = [billRef](bool on) {
        if (!on && *billRef)
            (*billRef)->fswitch()->setValue(true);
    };
    auto *billSwitch = new ItemSwitch(bills);
    billSwitch->setObjectName(QStringLiteral("billSwitch"));
    *billRef = billSwitch;
    col->addWidget(billSwitch);
    col->addWidget(dangerousPagesLabel(tt(QStringLiteral("1、将清除所有业务单据及库存数据。")), false, true));
    col->addWidget(dangerousPagesLabel(tt(QStringLiteral("2、将清除所有财务数据，包括客户欠款等数据")), false, true));
    col->addWidget(dangerousPagesLabel(tt(QStringLiteral("请谨慎选择其他要处理的数据，默认不删除，如果打开则要删除！")), true));
    for (int i = 0; i < AccountInitState::switchCount; ++i) {
        const auto s = AccountInitState::Switch(i);
        ItemSwitchParams p;
        m_labels[size_t(i)] = dangerousPagesLabel(m_state.label(s));
        p.label = m_labels[size_t(i)];
        p.value = m_state.isOn(s);
        p.onChanged = [this, s](bool on) { setSwitch(s, on); };
        auto *sw = new ItemSwitch(p);
        sw->setObjectName(QStringLiteral("switch%1").arg(i));
        m_switches[size_t(i)] = sw;
        col->addWidget(sw);
    }
    col->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    m_init = new QPushButton(tt(QStringLiteral("初始化")), this);
    m_init->setObjectName(QStringLiteral("initButton"));
    m_init->setStyleSheet(QStringLiteral("background: #E91E63; color: white; padding: 8px;"));
    connect(m_init, &QPushButton::clicked, this, [this] { runInit(); });
    outer->addWidget(m_init);
}

QString AccountInitPage::labelOf(AccountInitState::Switch s) const { return m_labels[size_t(s)]->text(); }

void AccountInitPage::setSwitch(AccountInitState::Switch s, bool on) {
    m_state.set(s, on);
    rebuild();
}

void AccountInitPage::rebuild() {
    for (int i = 0; i < AccountInitState::switchCount; ++i) {
        const auto s = AccountInitState::Switch(i);
        m_labels[size_t(i)]->setText(m_state.label(s));
        if (m_switches[size_t(i)]->fswitch()->value() != m_state.isOn(s))
            m_switches[size_t(i)]->fswitch()->setValue(m_state.isOn(s));
    }
}

QCoro::Task<void> AccountInitPage::runInit() {
    // The reset goes on (and signs in again) whatever becomes of this page.
    co_await FirmDataOps::resetFirm(m_state.options());
}

// ---- backup and restore ----

SysBackupPage::SysBackupPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SysBackupPage"));
    auto *col = new QVBoxLayout(this);
    col->addWidget(dangerousPagesTitle(tt(QStringLiteral("账套备份")), this));
    col->addWidget(dangerousPagesLabel(tt(QStringLiteral("将你此时的数据备份起来，以备特殊情况下还原使用")), false, true, this));
    ExIconButtonParams round;
    round.icon = dangerousPagesBackupIcon;
    round.iconSize = 30;
    round.iconColor = QColor(Qt::white);
    round.text = tt(QStringLiteral("立即备份"));
    round.textStyle = textStyle(14, QColor(Qt::white));
    round.style = ButtonInfoStyle::CIT;
    round.fillColor = WidgetTheme::deepPrimary();
    round.width = 100;
    round.height = 100;
    round.borderRadius = BorderRadius::circular(50);
    round.onPressedTask = [this] { return runBackup(); };
    m_backup = new ExIconButton(round, this);
    m_backup->setObjectName(QStringLiteral("backupButton"));
    col->addWidget(m_backup, 0, Qt::AlignHCenter);
    m_heading = dangerousPagesLabel(QString(), false, true, this);
    m_heading->setObjectName(QStringLiteral("backupHeading"));
    col->addWidget(m_heading);
    m_rowHolder = new QWidget(this);
    m_rows = new QVBoxLayout(m_rowHolder);
    m_rows->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_rowHolder);
    col->addStretch(1);
    col->addWidget(dangerousPagesLabel(tt(QStringLiteral("注：系统只保留5个最近历史数据")), false, true, this));
    rebuild();
    loadList();
}

QList<QPushButton *> SysBackupPage::restoreButtons() const {
    return m_rowHolder->findChildren<QPushButton *>(QStringLiteral("restoreButton"));
}

QCoro::Task<void> SysBackupPage::loadList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QStringList> names = co_await self(CommonModel::getBackupList());
    if (!names)
        co_return;
    m_names = *names;
    rebuild();
}

void SysBackupPage::rebuild() {
    QString heading = tt(QStringLiteral("已备份账套列表"));
    if (m_names.isEmpty())
        heading += QStringLiteral("（") + tt(QStringLiteral("空")) + QStringLiteral("）");
    m_heading->setText(heading);
    for (QWidget *w : m_rowHolder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
    for (const QString &name : std::as_const(m_names)) {
        auto *row = new QWidget(m_rowHolder);
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new ExIcon(dangerousPagesBackupIcon, WidgetTheme::primary(), 20, row));
        auto *nameLabel = dangerousPagesLabel(name, false, true, row);
        QFont small = nameLabel->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        nameLabel->setFont(small);
        l->addWidget(nameLabel, 1);
        auto *restore = new QPushButton(tt(QStringLiteral("还原")), row);
        restore->setObjectName(QStringLiteral("restoreButton"));
        restore->setFlat(true);
        connect(restore, &QPushButton::clicked, this, [this, name] { runRestore(name); });
        l->addWidget(restore);
        m_rows->addWidget(row);
    }
}

QCoro::Task<void> SysBackupPage::runBackup() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(FirmDataOps::backup()) == FirmDataOps::Outcome::done)
        co_await this->loadList();
}

QCoro::Task<void> SysBackupPage::runRestore(QString fileName) {
    // The page stays; the restore reloads the session even if it is closed meanwhile.
    co_await FirmDataOps::restore(std::move(fileName));
}

// ---- cancellation ----

CancelRegisterPage::CancelRegisterPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CancelRegisterPage"));
    auto *col = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(dangerousPagesCloseButton(this));
    titleRow->addWidget(dangerousPagesTitle(tt(QStringLiteral("注销商户")), this), 1);
    col->addLayout(titleRow);
    for (const char *note : {"1、账户一旦被注销将不可恢复，您和你的员工账户将无法再使用本账户登录使用",
                             "2、注销后，您将丢失账户中所有的业务数据", "3、如果你仅仅为了清空数据重新开始，可以使用系统初始化模块处理"})
        col->addWidget(dangerousPagesLabel(tt(QString::fromUtf8(note)), false, true, this));
    auto *accountRow = new QHBoxLayout;
    m_account = dangerousPagesLabel(QString(), false, false, this);
    m_account->setObjectName(QStringLiteral("accountLine"));
    accountRow->addWidget(m_account, 1);
    m_codeButton = new QPushButton(this);
    m_codeButton->setObjectName(QStringLiteral("codeButton"));
    m_codeButton->setFixedSize(140, 35);
    connect(m_codeButton, &QPushButton::clicked, this, [this] { m_state.sendCode(); });
    accountRow->addWidget(m_codeButton);
    col->addLayout(accountRow);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(dangerousPagesLabel(tt(QStringLiteral("输验证码")) + QStringLiteral("："), false, false, this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("codeInput"));
    m_code->setMaxLength(6);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.codeChanged(text); });
    codeRow->addWidget(m_code, 1);
    col->addLayout(codeRow);
    auto *reasonRow = new QHBoxLayout;
    auto *reasonLabel = dangerousPagesLabel(tt(QStringLiteral("注销原因")) + QStringLiteral("："), false, false, this);
    reasonLabel->setFixedWidth(80);
    reasonRow->addWidget(reasonLabel, 0, Qt::AlignTop);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("reasonInput"));
    m_reason->setFixedHeight(120);
    // At most 200 characters.
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_reason->toPlainText();
        if (text.size() > 200)
            m_reason->setPlainText(text.left(200));
    });
    reasonRow->addWidget(m_reason, 1);
    col->addLayout(reasonRow);
    col->addStretch(1);
    m_cancel = new QPushButton(tt(QStringLiteral("注销")), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { runCancel(); });
    col->addWidget(m_cancel);
    connect(&m_state, &CancelRegisterState::changed, this, &CancelRegisterPage::rebuild);
    connect(&m_state, &CancelRegisterState::codeCleared, m_code, &QLineEdit::clear);
    rebuild();
    m_state.load();
}

void CancelRegisterPage::rebuild() {
    m_account->setText(tt(QStringLiteral("注册账号")) + QStringLiteral("：") + m_state.mainCode());
    const bool waiting = m_state.codeSent() && m_state.counting();
    m_codeButton->setText(waiting ? ttArgs(QStringLiteral("等待%s秒"), {QString::number(m_state.remaining())})
                                  : tt(QStringLiteral("获验证码")));
    m_codeButton->setFlat(waiting);
    m_codeButton->setStyleSheet(waiting ? QStringLiteral("color: grey;")
                                        : QStringLiteral("background: %1; color: white;")
                                              .arg(WidgetTheme::primary().name()));
    m_code->setEnabled(m_state.codeSent());
    m_cancel->setEnabled(m_state.verified());
}

QCoro::Task<void> CancelRegisterPage::runCancel() {
    co_await m_state.cancel(m_reason->toPlainText());
}

#include "moc_dangerous_pages.cpp"
