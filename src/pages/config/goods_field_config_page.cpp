#include "pages/config/goods_field_config_page.h"

#include "nav/form_routes.h"
#include "model/base_field.h"
#include "pages/base/record_rows.h"
#include "pages/config/bill_config_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/f_switch.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 44;

// Starts the list's drag of a row once the mouse moved far enough with the button held.
class DragStarter : public QObject {
public:
    DragStarter(GoodsFieldListView *view, int row, QObject *parent) : QObject(parent), m_view(view), m_row(row) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton)
                m_press = m->position().toPoint();
        } else if (e->type() == QEvent::MouseMove && m_press) {
            auto *m = static_cast<QMouseEvent *>(e);
            if ((m->buttons() & Qt::LeftButton) &&
                (m->position().toPoint() - *m_press).manhattanLength() >= QApplication::startDragDistance()) {
                m_press.reset();
                if (auto *b = qobject_cast<QAbstractButton *>(o))
                    b->setDown(false);
                if (m_view)
                    m_view->beginDrag(m_row);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_press.reset();
        }
        return false;
    }

private:
    QPointer<GoodsFieldListView> m_view;
    int m_row;
    std::optional<QPoint> m_press;
};
} // namespace

// ---- model and view ----

GoodsFieldListModel::GoodsFieldListModel(const QList<BaseFieldConfigData> *rows, QObject *parent)
    : QAbstractListModel(parent), m_rows(rows) {}

int GoodsFieldListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows->size());
}

QVariant GoodsFieldListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows->size())
        return {};
    const BaseFieldConfigData &f = (*m_rows)[index.row()];
    if (role == Qt::DisplayRole)
        return f.fieldTitle;
    if (role == Qt::UserRole)
        return f.fieldKey;
    if (role == Qt::SizeHintRole)
        return QSize(0, kRowHeight);
    return {};
}

Qt::ItemFlags GoodsFieldListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() < draggableRows)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QMimeData *GoodsFieldListModel::mimeData(const QModelIndexList &indexes) const {
    if (indexes.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(mimeType, QByteArray::number(indexes.first().row()));
    return data;
}

bool GoodsFieldListModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const {
    return data && data->hasFormat(mimeType);
}

bool GoodsFieldListModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent) {
    if (!data || !data->hasFormat(mimeType))
        return false;
    bool ok = false;
    const int from = data->data(mimeType).toInt(&ok);
    if (!ok)
        return false;
    int to = row;
    if (to < 0)
        to = parent.isValid() ? parent.row() : rowCount();
    Q_EMIT moveRequested(from, to);
    // The page moves the row itself; the view must not remove it as a moved-away row.
    return true;
}

void GoodsFieldListModel::reset() {
    beginResetModel();
    endResetModel();
}

void GoodsFieldListView::beginDrag(int row) {
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    if (!index.isValid() || !(index.flags() & Qt::ItemIsDragEnabled))
        return;
    setCurrentIndex(index);
    startDrag(Qt::CopyAction);
}

// ---- the page ----

GoodsFieldConfigPage::GoodsFieldConfigPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("GoodsFieldConfigPage"));
    takeSessionList();
}

void GoodsFieldConfigPage::takeSessionList() {
    m_generation = BaseField::generation;
    m_list.clear();
    m_origin.clear();
    const QList<BaseFieldConfigData> &session = BaseField::goodsFieldList();
    for (qsizetype i = 0; i < session.size(); ++i)
        if (session[i].fieldType == QLatin1String("goods")) {
            m_list << session[i];
            m_origin << i;
        }
}

QCoro::Task<void> GoodsFieldConfigPage::loadData() {
    // The sign-in's load failed or has not answered yet: the list held is the built-in one
    // (or another sign-in's), which a save would write over the firm's fields.
    if (BaseField::listLoaded)
        co_return;
    const ScreenWork::Ticket self = work().latest(slot::load);
    setPartsLoading();
    if (!co_await self(BaseField::loadBaseGoodsFieldConfig()))
        co_return;
    if (!BaseField::listLoaded) {
        setPartsLoaded({tt(QStringLiteral("货品字段"))});
        co_return;
    }
    takeSessionList();
    fillRows();
    setPartsLoaded();
}

BaseFieldConfigData *GoodsFieldConfigPage::sessionRecord(int row) {
    if (row < 0 || row >= m_origin.size() || m_generation != BaseField::generation)
        return nullptr;
    const qsizetype at = m_origin[row];
    QList<BaseFieldConfigData> &session = BaseField::goodsFieldList();
    if (at < 0 || at >= session.size() || session[at].fieldKey != m_list[row].fieldKey)
        return nullptr;
    return &session[at];
}

QWidget *GoodsFieldConfigPage::title() { return RecordRows::title(tt(QStringLiteral("货品基本信息设置"))); }

QList<QWidget *> GoodsFieldConfigPage::buildHeaderActions() { return {configSaveButton([this] { save(); })}; }

QWidget *GoodsFieldConfigPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body, {10, 10, 10, 10}, 10);
    auto *hint = new QLabel(tt(QStringLiteral("可点击修改货品字段名称，拖拽调整顺序和隐藏等")));
    hint->setFont(textStyle(12).font());
    setTextColor(hint, WidgetTheme::grey());
    col->addWidget(hint);

    auto *cardBox = new QWidget;
    cardBox->setObjectName(QStringLiteral("fieldCard"));
    cardBox->setAutoFillBackground(true);
    QPalette pal = cardBox->palette();
    pal.setColor(QPalette::Window, WidgetTheme::card());
    cardBox->setPalette(pal);
    auto *cardCol = new QVBoxLayout(cardBox);
    cardCol->setContentsMargins(10, 10, 10, 10);
    m_model = new GoodsFieldListModel(&m_list, body);
    m_view = new GoodsFieldListView;
    m_view->setObjectName(QStringLiteral("fieldList"));
    m_view->setModel(m_model);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->setDragDropOverwriteMode(false);
    m_view->setDefaultDropAction(Qt::CopyAction);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->viewport()->setAutoFillBackground(false);
    const ScreenWork::Ticket self = work().alive();
    connect(m_model, &GoodsFieldListModel::moveRequested, this, [self, this](int from, int to) {
        // After the drag has ended: the rows are built again.
        QMetaObject::invokeMethod(this, [self, this, from, to] { if (self) this->moveRow(from, to); }, Qt::QueuedConnection);
    });
    cardCol->addWidget(m_view);
    col->addWidget(cardBox);

    ExIconButtonParams rp;
    rp.icon = kRestoreIcon;
    rp.iconSize = 20;
    rp.text = tt(QStringLiteral("恢复初始设置"));
    rp.textStyle = textStyle(13);
    rp.onPressed = [self, this] {
        if (self)
            this->restoreDefaults();
    };
    m_restore = new ExIconButton(rp);
    m_restore->setObjectName(QStringLiteral("restoreButton"));
    col->addWidget(m_restore, 0, Qt::AlignLeft);
    col->addStretch(1);
    fillRows();
    return body;
}

void GoodsFieldConfigPage::fillRows() {
    if (!m_view)
        return;
    m_model->reset();
    const ScreenWork::Ticket self = work().alive();
    for (int i = 0; i < m_list.size(); ++i) {
        const BaseFieldConfigData &f = m_list[i];
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("item%1").arg(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        if (i < GoodsFieldListModel::draggableRows) {
            ExIconButtonParams tp;
            tp.text = f.fieldTitle;
            tp.textStyle = textStyle(14, WidgetTheme::primary(), true);
            tp.onPressed = [self, this, i] {
                if (self)
                    this->rename(i);
            };
            auto *titleButton = new ExIconButton(tp);
            titleButton->setObjectName(QStringLiteral("fieldTitle"));
            titleButton->installEventFilter(new DragStarter(m_view, i, titleButton));
            line->addWidget(titleButton);
            ExIconButtonParams hp;
            hp.icon = kDragIcon;
            hp.iconSize = 16;
            hp.onPressed = [] {};
            auto *handle = new ExIconButton(hp);
            handle->setObjectName(QStringLiteral("dragHandle"));
            handle->installEventFilter(new DragStarter(m_view, i, handle));
            line->addWidget(handle);
        } else {
            // The user renames these fields: their titles are never markup.
            auto *label = new QLabel(f.fieldTitle);
            label->setTextFormat(Qt::PlainText);
            label->setObjectName(QStringLiteral("fieldText"));
            label->setFont(textStyle(14.2).font());
            line->addWidget(label);
        }
        line->addStretch(1);
        FSwitchParams sp;
        sp.value = f.state == 1;
        sp.onChanged = [self, this, i](bool on) {
            if (self)
                this->setState(i, on);
        };
        auto *sw = new FSwitch(sp);
        sw->setObjectName(QStringLiteral("fieldState"));
        line->addWidget(sw);
        m_view->setIndexWidget(m_model->index(i, 0), row);
    }
    m_view->setFixedHeight(int(m_list.size()) * kRowHeight + 2 * m_view->frameWidth());
}

ExIconButton *GoodsFieldConfigPage::titleButton(int row) const {
    QWidget *w = m_view ? m_view->indexWidget(m_model->index(row, 0)) : nullptr;
    return w ? w->findChild<ExIconButton *>(QStringLiteral("fieldTitle")) : nullptr;
}

FSwitch *GoodsFieldConfigPage::stateSwitch(int row) const {
    QWidget *w = m_view ? m_view->indexWidget(m_model->index(row, 0)) : nullptr;
    return w ? w->findChild<FSwitch *>(QStringLiteral("fieldState")) : nullptr;
}

void GoodsFieldConfigPage::moveRow(int from, int to) {
    const auto target = BaseField::moveTarget(from, to, m_list.size());
    if (!target)
        return;
    m_list.move(from, *target);
    m_origin.move(from, *target);
    fillRows();
}

QCoro::Task<void> GoodsFieldConfigPage::rename(int row) {
    if (row < 0 || row >= m_list.size() || row >= GoodsFieldListModel::draggableRows)
        co_return;
    InputRequest in;
    in.title = ttArgs(QStringLiteral("输入替代【%s】的新名称"), {m_list[row].fieldTitle});
    in.initial = m_list[row].fieldTitle;
    in.maxLength = 50;
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QString> text = co_await self(DialogHooks::showInput(in));
    if (!text || row >= m_list.size())
        co_return;
    m_list[row].fieldTitle = *text;
    if (BaseFieldConfigData *s = sessionRecord(row))
        s->fieldTitle = *text;
    fillRows();
}

void GoodsFieldConfigPage::setState(int row, bool on) {
    if (row < 0 || row >= m_list.size())
        return;
    m_list[row].state = on ? 1 : 0;
    if (BaseFieldConfigData *s = sessionRecord(row))
        s->state = m_list[row].state;
}

void GoodsFieldConfigPage::restoreDefaults() {
    m_list = BaseField::restoredFieldList();
    m_origin = QList<qsizetype>(m_list.size(), -1);
    fillRows();
}

QCoro::Task<void> GoodsFieldConfigPage::onSaveInfo() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QString> refusal = BaseField::emptyTitleMessage(m_list);
    if (!co_await RecordRows::confirmSave(self, std::move(refusal)))
        co_return;
    if ((co_await self(BaseField::saveGoodsFieldConfig(m_list))).yes())
        Routes::inst().back(true);
}

QCoro::Task<bool> GoodsFieldConfigPage::open() {
    const QVariant result = co_await Routes::inst().to(new GoodsFieldConfigPage);
    co_return result.toBool();
}

#include "moc_goods_field_config_page.cpp"
