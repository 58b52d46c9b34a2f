#pragma once
// The floating goods list under the code or name cell of the goods bill's entry row: a layer
// over the whole window (a press beside the panel closes it) holding the panel with the goods
// rows, the list footer, the settings strip and, when open, the sort and column settings.
#include "model/bill/goods_bill_overlay_model.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

class GoodsBillOverlay : public QWidget {
    Q_OBJECT
public:
    // The layer covers window; anchor is the panel's top-left in window coordinates.
    GoodsBillOverlay(GoodsBillOverlayModel::Inputs inputs, QWidget *window, QPoint anchor);
    ~GoodsBillOverlay() override;

    GoodsBillOverlayModel *model() const { return m_model; }
    QWidget *panel() const { return m_panel; }
    // The focus scope the grid hands the keyboard to on ↓ and ↑.
    QWidget *focusScope() const { return m_panel; }
    // The rows built, the list's first ones: those in view and above (tests read their texts).
    QList<QWidget *> rowWidgets() const { return m_rows; }
    QLabel *footer() const { return m_footer; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void rebuild();
    // Rows are built in list order as they come into view (scrolled to or highlighted).
    int rowsWanted() const;
    void buildRowsUpTo(int count);
    void queueRows(ScreenWork::Ticket ticket);
    QString rowKey(const BillGoodsData &goods) const;
    // Scrolls the list so that the row at index is in view.
    void showRow(int index);
    void layoutPanel();
    QWidget *buildRow(const BillGoodsData &goods, int index);
    QWidget *buildSettings();

    ScreenWork m_work;
    GoodsBillOverlayModel *m_model = nullptr;
    QPoint m_anchor;
    QWidget *m_panel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_footer = nullptr;
    QPointer<QWidget> m_settings;
    QList<QWidget *> m_rows;
    QStringList m_rowKeys;
    QString m_listKey;
    QSpacerItem *m_unbuilt = nullptr;
    bool m_syncingScroll = false;
};
