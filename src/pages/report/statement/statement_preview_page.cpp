#include "pages/report/statement/statement_preview_page.h"

#include "nav/form_routes.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "model/config/tp_model.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sys_email.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/send_email_dialog.h"
#include "ui/util/icon_provider.h"
#include "ui/util/number_field_width.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kStmtPreviewBillCount = 100;

ExIconButton *statementRoundButton(const QString &text, const QString &tip, const char *name,
                                   std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.text = text;
    p.tooltip = tip;
    p.onPressed = std::move(onPressed);
    p.width = 56;
    p.height = 56;
    p.fillColor = QColor(0x1F, 0x8E, 0xF1);
    p.color = Qt::white;
    p.borderRadius = BorderRadius::circular(28);
    p.skipTraversal = false;
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

// ===== picture view =====

StatementPictureView::StatementPictureView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statementPicture"));
}

void StatementPictureView::setPicture(std::shared_ptr<const StatementPicture> picture) {
    m_picture = std::move(picture);
    updateSize();
    update();
}

void StatementPictureView::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.5, 2.0);
    updateSize();
    update();
}

void StatementPictureView::updateSize() {
    const QSizeF s = m_picture ? m_picture->size() : QSizeF();
    setFixedSize(int(std::ceil(s.width() * m_zoom + 2 * kMargin)), int(std::ceil(s.height() * m_zoom + 2 * kMargin)));
}

void StatementPictureView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
    if (!m_picture)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kMargin, kMargin);
    p.scale(m_zoom, m_zoom);
    m_picture->paint(p);
}

void StatementPictureView::wheelEvent(QWheelEvent *e) {
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(e);
        return;
    }
    setZoom(m_zoom * (e->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
    e->accept();
}

// ===== page =====

StatementPreviewPage::StatementPreviewPage(StatementModel *model, QWidget *parent)
    : QWidget(parent), newUuid([] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }), m_model(model) {
    setObjectName(QStringLiteral("StatementPreviewPage"));
    m_other = StatementPicture::loadOther();
    m_columns = StatementPicture::loadColumns(model->simpleMode, model->moneyTitle);
    // Until the page's own load ends it shows the opener's figures and no bills.
    m_statement.figures = model->figures();

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    auto *title = new QLabel(tt(QStringLiteral("分享对账单")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    bar->addWidget(new MouseMovedTitle(title), 1);
    ExIconButtonParams cp;
    cp.text = tt(QStringLiteral("配置"));
    cp.onPressedTask = [this] { return openConfig(); };
    cp.skipTraversal = false;
    auto *config = new ExIconButton(cp);
    config->setObjectName(QStringLiteral("statementConfig"));
    bar->addWidget(config);
    lay->addLayout(bar);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:#EEEEEE;border:none;}"));
    m_view = new StatementPictureView;
    m_scroll->setWidget(m_view);
    lay->addWidget(m_scroll, 1);

    m_mail = statementRoundButton(tt(QStringLiteral("邮件")), tt(QStringLiteral("发送对账单到客户邮箱")), "statementMail",
                                  [this] { mailPicture(); });
    m_share = statementRoundButton(tt(QStringLiteral("分享")), tt(QStringLiteral("分享下载图片")), "statementShare",
                                   [this] { sharePicture(); });
    m_mail->setParent(this);
    m_share->setParent(this);
    redraw();
    reload();
}

StatementPicture StatementPreviewPage::picture() const {
    StatementPictureData data;
    if (m_model)
        data = StatementPictureData::of(*m_model, m_statement);
    return StatementPicture(std::move(data), m_columns, m_other);
}

void StatementPreviewPage::redraw() {
    m_view->setPicture(std::make_shared<StatementPicture>(picture()));
    placeButtons();
}

StatementPreviewPage::~StatementPreviewPage() {
    if (!m_loaded)
        Toast::dismissAll();
}

QCoro::Task<void> StatementPreviewPage::reload() {
    if (!m_model)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<StatementModel> model = m_model;
    // read by hand: a page closed meanwhile still dismisses the notice of a load that came.
    const std::optional<StatementSnapshot> answer = co_await model->fetchSnapshot(kStmtPreviewBillCount);
    if (!self || !model) {
        // Closed meanwhile: the notice shown for this load goes; a failure's message stays.
        if (answer)
            Toast::dismissAll();
        co_return;
    }
    if (answer) {
        m_statement = *answer;
        // Closes the opener's indicator; a failure's message stays instead.
        Toast::dismissAll();
    } else {
        m_statement.figures = model->figures();
        m_statement.rows = model->billRows.mid(0, kStmtPreviewBillCount);
    }
    m_loaded = true;
    redraw();
}

QByteArray StatementPreviewPage::capture(QString *error) const { return picture().pngBytes(error); }

QCoro::Task<void> StatementPreviewPage::sharePicture() {
    if (!m_model)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    Toast::show(tt(QStringLiteral("正在构建图片......")), 100000);
    QCoro::Task<StatementPicture::Png> building = picture().pngBytesInBackground();
    const std::optional<StatementPicture::Png> png = co_await self(std::move(building));
    Toast::dismissAll();
    if (!png || !m_model)
        co_return;
    const QByteArray &bytes = png->bytes;
    if (bytes.isEmpty()) {
        Toast::show(tt(QStringLiteral("分享失败")) + QStringLiteral(": ") + png->error);
        co_return;
    }
    // The partner's name may hold a path separator: the proposed name stays a plain file name.
    const QString name = ExcelModel::safeFileName(m_model->tpName + tt(QStringLiteral("对账单")) + newUuid());
    co_await ImageUtils::shareFileOrText(bytes, name, QStringLiteral("image/png"),
                                         tt(QStringLiteral("分享失败")) + QStringLiteral(": "));
    Q_UNUSED(self)
}

QCoro::Task<void> StatementPreviewPage::mailPicture() {
    const ScreenWork::Busy busy = work().once(slot::send);
    if (!busy)
        co_return;
    QPointer<StatementModel> model = m_model;
    if (!model)
        co_return;
    const FirmData &firm = Firm::data;
    if (firm.email.isEmpty() || firm.smtpHost.isEmpty() || firm.smtpPassword.isEmpty()) {
        ConfirmRequest ask;
        ask.content = tt(QStringLiteral("您还没有配置好您的发件人邮箱，请先去 系统 -> 邮箱配置 进行配置"));
        bool go = false;
        if (DialogHooks::showConfirm)
            go = co_await DialogHooks::showConfirm(ask);
        if (go && SysEmail::openEmailConfigPage)
            SysEmail::openEmailConfigPage();
        co_return;
    }
    if (!model->tpEmail || model->tpEmail->trimmed().isEmpty()) {
        const QString entered = co_await TpModel::updateTpEmail(model->tpId, model->tpName);
        if (!model)
            co_return;
        model->tpEmail = entered;
        if (entered.trimmed().isEmpty())
            co_return;
    }
    if (!busy)
        co_return;
    Toast::show(tt(QStringLiteral("正在构建图片......")), 100000);
    QCoro::Task<StatementPicture::Png> building = picture().pngBytesInBackground();
    const std::optional<StatementPicture::Png> png = co_await busy(std::move(building));
    Toast::dismissAll();
    if (!png || !model)
        co_return;
    const QByteArray &bytes = png->bytes;
    if (bytes.isEmpty()) {
        Toast::show(tt(QStringLiteral("分享失败")) + QStringLiteral(": ") + png->error);
        co_return;
    }
    const QString subject =
        model->tpName + QStringLiteral(" ") + model->timeScopeStr() + QStringLiteral(" ") + tt(QStringLiteral("对账单"));
    const QString to = model->tpEmail.value_or(QString());
    if (mailSender) {
        co_await mailSender(bytes, to, subject);
        co_return;
    }
    co_await SendEmailPanel::sendTpEmail(bytes, this, to, subject, QStringLiteral("png"));
}

QCoro::Task<void> StatementPreviewPage::openConfig() {
    const ScreenWork::Ticket self = work().alive();
    auto *panel = new StatementConfigPanel(m_columns, m_other, [self, this] {
        if (!self)
            return;
        StatementPicture::save(this->m_columns, this->m_other);
    });
    ScaffoldDialogOptions options;
    options.width = 420;
    const bool held = (co_await self(showScaffoldDialog(panel, options))).held();
    // Edits made and closed without saving stay on the page.
    if (held)
        this->redraw();
}

void StatementPreviewPage::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    placeButtons();
}

void StatementPreviewPage::placeButtons() {
    if (!m_mail || !m_share)
        return;
    const int x = width() - m_mail->sizeHint().width() - 24;
    const int y = height() - 2 * m_share->sizeHint().height() - 40;
    m_mail->move(std::max(0, x), std::max(0, y));
    m_share->move(std::max(0, x), std::max(0, y + m_mail->sizeHint().height() + 12));
    m_mail->raise();
    m_share->raise();
}

// ===== configuration =====

StatementConfigPanel::StatementConfigPanel(QList<StatementColumn> &columns, StatementOtherConfig &other,
                                           std::function<void()> onSave, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("statementConfigPanel"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *close = new QPushButton(tt(QStringLiteral("关闭")));
    close->setObjectName(QStringLiteral("configClose"));
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    top->addWidget(close);
    top->addWidget(new QLabel(tt(QStringLiteral("请勾选要显示的内容"))), 1, Qt::AlignCenter);
    auto *save = new QPushButton(tt(QStringLiteral("保存")));
    save->setObjectName(QStringLiteral("configSave"));
    connect(save, &QPushButton::clicked, this, [this, onSave] {
        closeDialog(this);
        onSave();
    });
    top->addWidget(save);
    lay->addLayout(top);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        auto *line = new QHBoxLayout;
        auto *check = new QCheckBox(columns[i].title);
        check->setObjectName(QStringLiteral("configShow%1").arg(i));
        check->setChecked(columns[i].show);
        connect(check, &QCheckBox::toggled, this, [&columns, i](bool on) { columns[i].show = on; });
        line->addWidget(check, 1);
        line->addWidget(new QLabel(tt(QStringLiteral("宽度"))));
        auto *width = new QLineEdit(TypedNumber::editText(columns[i].width, 2));
        width->setObjectName(QStringLiteral("configWidth%1").arg(i));
        width->setValidator(new NumberFieldValidator(width, 2, false, std::nullopt));
        width->setFixedWidth(80);
        connect(width, &QLineEdit::textChanged, this,
                [&columns, i](const QString &text) {
                    if (const auto w = TypedNumber::read(text, false))
                        columns[i].width = *w;
                });
        line->addWidget(width);
        rows->addLayout(line);
    }
    rows->addStretch();
    scroll->setWidget(list);
    lay->addWidget(scroll, 1);

    auto *bottom = new QHBoxLayout;
    auto *firm = new QCheckBox(tt(QStringLiteral("显示公司信息")));
    firm->setObjectName(QStringLiteral("configFirm"));
    firm->setChecked(other.showFirm);
    connect(firm, &QCheckBox::toggled, this, [&other](bool on) { other.showFirm = on; });
    bottom->addWidget(firm, 1);
    const struct {
        const char *text, *name;
        int align;
    } aligns[] = {{"左对齐", "configAlignLeft", 0}, {"居中", "configAlignCenter", 1}, {"右对齐", "configAlignRight", 2}};
    for (const auto &a : aligns) {
        auto *b = new QPushButton(tt(QString::fromUtf8(a.text)));
        b->setObjectName(QString::fromLatin1(a.name));
        const int value = a.align;
        connect(b, &QPushButton::clicked, this, [&other, value] { other.align = value; });
        bottom->addWidget(b);
    }
    lay->addLayout(bottom);
}

QCoro::Task<void> showStatementPreview(StatementModel *model) {
    ToOptions options;
    options.width = 480;
    co_await Routes::inst().to(new StatementPreviewPage(model), options);
}

#include "moc_statement_preview_page.cpp"
