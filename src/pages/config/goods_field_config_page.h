#pragma once
// The goods field settings: the firm's names of the basic goods fields, the order of the first
// four and which are shown. Renames and switches change the session's records at once (saved
// or not); the order changes only when saved.
#include "entity/home/base_field_config_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QListView>

class ExIconButton;
class FSwitch;

// The page's rows for the list view: only the first four may be dragged; drops land between
// rows and are handed to the page as (old position, new position before removal).
class GoodsFieldListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int draggableRows = 4;
    static inline const QString mimeType = QStringLiteral("application/x-goods-field-row");
    explicit GoodsFieldListModel(const QList<BaseFieldConfigData> *rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {mimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    void reset();

Q_SIGNALS:
    void moveRequested(int from, int to);

private:
    const QList<BaseFieldConfigData> *m_rows;
};

// The list view; a row's title and handle start the drag themselves.
class GoodsFieldListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;
    void beginDrag(int row);
};

class GoodsFieldConfigPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kSaveIcon = 0xE61A;
    static constexpr int kDragIcon = 0xE7CC;
    static constexpr int kRestoreIcon = 0xE63D;
    explicit GoodsFieldConfigPage(QWidget *parent = nullptr);

    const QList<BaseFieldConfigData> &workingList() const { return m_list; }
    GoodsFieldListModel *model() const { return m_model; }
    GoodsFieldListView *listView() const { return m_view; }
    // Row i's title button, and its switch.
    ExIconButton *titleButton(int row) const;
    FSwitch *stateSwitch(int row) const;
    ExIconButton *restoreButton() const { return m_restore; }

    // The drop of the row at `from` at position `to`, as the list reports it.
    void moveRow(int from, int to);
    QCoro::Task<void> rename(int row);
    void setState(int row, bool on);
    void restoreDefaults();

    // What the goods pages open; true when it was saved.
    static QCoro::Task<bool> open();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> onSaveInfo() override;
    QCoro::Task<void> loadData() override;

private:
    // The working list from the session's records.
    void takeSessionList();
    void fillRows();
    // The session's record that a working row came from, while the session still has it.
    BaseFieldConfigData *sessionRecord(int row);
    QList<BaseFieldConfigData> m_list;
    QList<qsizetype> m_origin; // position in BaseField::goodsFieldList(), -1 for a restored row
    quint64 m_generation = 0;
    GoodsFieldListModel *m_model = nullptr;
    GoodsFieldListView *m_view = nullptr;
    ExIconButton *m_restore = nullptr;
};
