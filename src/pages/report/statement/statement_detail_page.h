#pragma once
// The compact statement of one customer or supplier: a card of the period's figures, the
// options, and the bills as cards grouped by period with their goods lines, loaded 20 at a
// time as the list is scrolled; the picture, the spreadsheet and the share link below.
#include "entity/report/statement_list_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class ListFooter;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StatementModel;

class StatementDetailPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSimpleModeKey = QStringLiteral("statementSimpleMode");

    explicit StatementDetailPage(StatementListData partner, QWidget *parent = nullptr);

    StatementModel *model() const { return m_model; }
    bool closing() const { return m_closing; }
    QScrollArea *list() const { return m_scroll; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *sortButton() const { return m_sortButton; }
    // The cards and group heads as shown, in order ("head:" or "bill:" then the texts).
    QStringList shownEntries() const;
    QStringList figureTexts() const;

    QCoro::Task<void> reload();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> askSearch();
    QCoro::Task<void> chooseSort(int index);
    QCoro::Task<void> setSimpleMode(bool on);
    QCoro::Task<void> setShowGoods(bool on);
    QCoro::Task<void> setShowSpec(bool on);
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void openBill(qsizetype index);
    void openSortSheet();
    // Every loaded row that has an id, as {"id", "typeId"}.
    nlohmann::ordered_json loadedBills() const;
    void redraw();

private:
    QWidget *billCard(qsizetype index);
    StatementListData m_partner;
    StatementModel *m_model = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listBody = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QLabel *> m_figures;
    ListFooter *m_footer = nullptr;
    // What the cards on screen were built from: an appended page adds only its own.
    qsizetype m_builtRows = 0;
    QString m_builtGroup;
    QString m_builtLook;
    std::optional<qint64> m_builtFirstId;
    std::optional<qint64> m_builtLastId;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_sortButton = nullptr;
    QCheckBox *m_simple = nullptr;
    QCheckBox *m_goods = nullptr;
    QCheckBox *m_spec = nullptr;
    QStringList m_entries;
    bool m_closing = false;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
