#include "ui/util/icon_provider.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid_filter_popup_header.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/helper/filter_popup_state.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>

namespace {
constexpr int kFilterAddIcon = 0xE622;
constexpr int kRemoveIcon = 0xE603;

ExIconButton *iconButton(int icon, const LatticeGridStyleConfig &style, QColor color, std::function<void()> onPressed,
                         QWidget *parent) {
    ExIconButtonParams p;
    p.icon = icon;
    p.iconSize = style.iconSize;
    p.iconColor = color;
    p.padding = EdgeInsets::all(3);
    p.onPressed = std::move(onPressed);
    return new ExIconButton(p, parent);
}

// The popup shows over the widget that asked for it (a grid, a filter field).
QWidget *hostOf(QObject *context) {
    for (QObject *o = context; o; o = o->parent()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    }
    return nullptr;
}



} // namespace

LatticeGridFilterPopupHeader::LatticeGridFilterPopupHeader(LatticeGridStateManager &stateManager,
                                                           const LatticeGridConfiguration &configuration,
                                                           std::function<void()> handleAddButton,
                                                           std::function<void()> handleRemoveButton,
                                                           std::function<void()> handleClearButton, QWidget *parent)
    : QWidget(parent), m_state(stateManager) {
    const auto &style = configuration.style;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 5, 0);
    row->setSpacing(5);
    m_add = iconButton(kFilterAddIcon, style, style.iconColor, std::move(handleAddButton), this);
    m_add->setObjectName(QStringLiteral("addFilter"));
    m_add->setToolTip(tt(QStringLiteral("添加")));
    m_remove = iconButton(kRemoveIcon, style, style.iconColor, std::move(handleRemoveButton), this);
    m_remove->setObjectName(QStringLiteral("removeFilter"));
    m_remove->setToolTip(tt(QStringLiteral("删除")));
    m_clear = iconButton(IconCode::clear, style, QColor(Qt::red), std::move(handleClearButton), this);
    m_clear->setObjectName(QStringLiteral("clearFilter"));
    m_clear->setToolTip(tt(QStringLiteral("清空")));
    row->addWidget(m_add);
    row->addWidget(m_remove);
    row->addWidget(m_clear);
    row->addStretch(1);
}

QSize LatticeGridFilterPopupHeader::sizeHint() const { return QSize(QWidget::sizeHint().width(), 31); }

LatticeGridFilterPopup::LatticeGridFilterPopup(std::shared_ptr<FilterPopupState> state, QWidget *parent)
    : QDialog(parent), m_state(std::move(state)) {
    setObjectName(QStringLiteral("latticeFilterPopup"));
    setWindowTitle(m_state->configuration().localeText.setFilter);
    resize(FilterPopupState::kWidth, FilterPopupState::kHeight);
    const ScreenWork::Ticket self = work().alive();
    m_state->close = [self, this] {
        if (self)
            this->close();
    };
    LatticeGridParams params;
    params.setup = m_state->gridSetup();
    std::weak_ptr<FilterPopupState> weak = m_state;
    params.setup.createHeader = [weak](LatticeGridStateManager &sm) -> QWidget * {
        auto s = weak.lock();
        if (!s)
            return nullptr;
        return new LatticeGridFilterPopupHeader(
            sm, s->configuration(),
            [weak] {
                if (auto p = weak.lock())
                    p->addFilter();
            },
            [weak] {
                if (auto p = weak.lock())
                    p->removeSelected();
            },
            [weak] {
                if (auto p = weak.lock())
                    p->clear();
            });
    };
    params.onLoaded = [weak](const LatticeGridOnLoadedEvent &e) {
        if (auto p = weak.lock())
            p->onLoaded(*e.stateManager);
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new LatticeGrid(std::move(params), this);
    layout->addWidget(m_grid);
}

LatticeGridFilterPopup::~LatticeGridFilterPopup() {
    m_state->onSelected(); // stop applying changes
    m_state->close = nullptr;
}

LatticeGridFilterPopupHeader *LatticeGridFilterPopup::header() const {
    return m_grid ? qobject_cast<LatticeGridFilterPopupHeader *>(m_grid->header()) : nullptr;
}

void installFilterPopupOpener() {
    FilterHelper::setPopupOpener([](const std::shared_ptr<FilterPopupState> &state) {
        // Without a widget application (headless tools and tests) there is nothing to show.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        auto *dialog = new LatticeGridFilterPopup(state, hostOf(state->context()));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

#include "moc_lattice_grid_filter_popup_header.cpp"
