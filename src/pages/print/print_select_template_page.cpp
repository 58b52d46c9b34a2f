#include "pages/print/print_select_template_page.h"

#include "nav/form_routes.h"
#include "model/print/print_designer.h"
#include "model/print/print_model.h"
#include "network/dio_utils.h"
#include "pages/print/print_designer_ui.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_form_parts.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// One system template: its thumbnail (or a drawn paper when the asset is missing) in a
// 3-pixel border, orange while it was pointed at last, and its caption.
class SysTemplateCard : public QWidget {
public:
    SysTemplateCard(const TemplateListData &t, bool marked, std::function<void()> onHover, std::function<void()> onClick)
        : m_onHover(std::move(onHover)), m_onClick(std::move(onClick)), m_marked(marked) {
        setObjectName(QStringLiteral("sysTemplateCard"));
        setCursor(Qt::PointingHandCursor);
        m_width = t.pageWidth.value_or(0);
        m_paged = t.printType.value_or(0) != 0;
        m_asset = printdesign::sysThumbName(t.id.value_or(0), Language::currLan().code) + QStringLiteral(".webp");
        m_thumb.load(QStringLiteral(":/") + ImageUtils::getImgPath(
                                                printdesign::sysThumbName(t.id.value_or(0), Language::currLan().code),
                                                QStringLiteral("webp")));
        setProperty("asset", m_asset);
        setProperty("marked", marked);
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        m_picture = new QWidget;
        m_picture->setMinimumHeight(180);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(m_picture);
        m_caption = printdesign::sysCaption(Language::trans(t.name), m_width, t.printType.value_or(0));
        QLabel *cap = plainLabel(m_caption, textStyle(12, WidgetTheme::primary()), QStringLiteral("caption"));
        cap->setAlignment(Qt::AlignCenter);
        col->addWidget(cap);
    }
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(m_picture->geometry()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (!m_thumb.isNull()) {
            QSizeF s = m_thumb.size().scaled(box.size().toSize(), Qt::KeepAspectRatio);
            p.drawPixmap(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s), m_thumb, m_thumb.rect());
        } else {
            // No picture of this template: a sheet of its width, continuous or paged.
            const double h = box.height() - 20;
            const double w = std::min(box.width() - 20, h * (m_paged ? 0.7 : 0.45));
            const QRectF sheet(box.center().x() - w / 2, box.top() + 10, w, h);
            p.fillRect(sheet, Qt::white);
            QPen pen(QColor(0xBB, 0xBB, 0xBB));
            pen.setStyle(m_paged ? Qt::SolidLine : Qt::DashLine);
            p.setPen(pen);
            p.drawRect(sheet);
            p.setPen(QColor(0x66, 0x66, 0x66));
            p.drawText(sheet, Qt::AlignCenter,
                       QString::number(m_width) + QStringLiteral("mm\n") +
                           tt(m_paged ? QStringLiteral("分页") : QStringLiteral("连续")));
        }
        p.setPen(QPen(m_marked ? printui::accent() : QColor(0, 0, 0, 0), 3));
        p.drawRect(box);
    }
    void enterEvent(QEnterEvent *) override {
        if (m_onHover)
            m_onHover();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onHover, m_onClick;
    bool m_marked;
    qint64 m_width = 0;
    bool m_paged = false;
    QString m_asset, m_caption;
    QPixmap m_thumb;
    QWidget *m_picture = nullptr;
};
} // namespace

PrintSelectTemplatePage::PrintSelectTemplatePage(BillType billTypeId, QWidget *parent)
    : InfoPageState(parent), m_billTypeId(billTypeId) {
    setObjectName(QStringLiteral("PrintSelectTemplatePage"));
}

QWidget *PrintSelectTemplatePage::title() {
    return printform::pickerTitle(tt(QStringLiteral("请选择打印模板")));
}

QList<QWidget *> PrintSelectTemplatePage::buildHeaderActions() {
    return {printform::pickerAddButton(QStringLiteral("addBlank"), [this] { return addBlank(); })};
}

QList<QWidget *> PrintSelectTemplatePage::cards() const {
    QList<QWidget *> out;
    if (QWidget *body = bodyWidget())
        for (QWidget *w : body->findChildren<QWidget *>(QStringLiteral("sysTemplateCard")))
            out << w;
    return out;
}

QWidget *PrintSelectTemplatePage::buildBody() {
    auto *body = new QWidget;
    QGridLayout *grid = printform::pickerGrid(body, 30);
    for (int i = 0; i < m_list.size(); ++i) {
        auto *card = new SysTemplateCard(m_list[i], m_hovered && *m_hovered == i, [this, i] { hoverCard(i); },
                                         [this, i] { chooseCard(i); });
        grid->addWidget(card, i / 2, (i % 2) * 2, 1, 2, Qt::AlignTop);
    }
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(int(m_list.size() + 1) / 2, 1);
    return body;
}

QCoro::Task<void> PrintSelectTemplatePage::initData() {
    const ScreenWork::Ticket self = work().alive();
    QList<TemplateListData> list;
    SuccessCallback<TemplateListEntity> onSuccess = [&list](const TemplateListEntity &e, std::optional<qint64>) {
        list = e.data;
    };
    if (!co_await self(DioUtils::requestNetwork<TemplateListEntity>(Method::GET, QStringLiteral("other/template/sys/list"),
                                                                    Json::object(), std::nullopt, onSuccess)))
        co_return;
    m_list = list;
    m_loaded = true;
    rebuildBody();
}

void PrintSelectTemplatePage::hoverCard(int index) {
    if (m_hovered == index)
        return;
    m_hovered = index;
    QMetaObject::invokeMethod(this, [this] { rebuildBody(); }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<qint64>> PrintSelectTemplatePage::postSysTemplate(qint64 templateId, BillType billTypeId) {
    std::optional<qint64> id;
    Json body = Json::object();
    body["id"] = templateId;
    body["type_id"] = billTypeNumber(billTypeId);
    SuccessCallback<Json> onSuccess = [&id](const Json &whole, std::optional<qint64>) {
        if (!whole.is_object())
            return;
        const auto it = whole.find("data");
        if (it != whole.end() && it->is_number_integer())
            id = it->get<qint64>();
    };
    // The picker reports nothing of a failed copy: it simply stays open.
    ErrorCallback<Json> onError = [](std::optional<qint64>, std::optional<QString>, const std::optional<Json> &) {};
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("other/template/sys/list"), std::nullopt, body,
                                            onSuccess, onError);
    co_return id;
}

QCoro::Task<void> PrintSelectTemplatePage::chooseCard(int index) {
    if (index < 0 || index >= m_list.size())
        co_return;
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    const qint64 id = m_list[index].id.value_or(0);
    if (!(co_await busy(printui::askConfirm(tt(QStringLiteral("确认添加此打印模板？"))))).yes())
        co_return;
    const std::optional<qint64> made = co_await busy(postSysTemplate(id, m_billTypeId));
    if (made)
        printui::closePage(this, *made);
}

QCoro::Task<void> PrintSelectTemplatePage::addBlank() {
    const ScreenWork::Ticket self = work().alive();
    PrtTemplateData blank;
    blank.pageWidth = 80;
    PrintModel::instance().initTemplate(blank);
    ToOptions o;
    o.maxWindow = true;
    const ScreenWork::Answer<QVariant> r = co_await self(Routes::inst().to(new PrintEditTemplatePage(m_billTypeId), o));
    if (!r.held())
        co_return;
    if (r.answer().isValid() && r.answer().toLongLong() == 0) {
        if (const auto id = PrintModel::instance().templateHead().id)
            printui::closePage(this, *id);
    }
}

#include "moc_print_select_template_page.cpp"
