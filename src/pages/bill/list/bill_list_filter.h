#pragma once
// The bill lists' filter drawer over the list model's record. Its working values are taken
// from the record at once, so apply or remember before the attribute types and label groups
// have arrived write back what the record held; those blocks fill in when their lists come.
// Only apply, remember and reset touch the record, each closing with true; the close button
// closes with no result.
//
//     if (co_await BillListFilter::open(model, QStringLiteral("billListFilter_4")))
//         reload();
#include "entity/base/attr_package_entity.h"
#include "entity/base/customer_side_entity.h"
#include "model/bill/bill_list_filter_values.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class BillListModel;
class ClickItem;
class ExButton;
class ExIconButton;
class QLabel;
class ScopeEditor;
class TextEditingController;
class TextEditor;
class TwoDateSelector;

class BillListFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kCloseIcon = 0xE7BA;
    static constexpr int kResetIcon = 0xE74C;
    static constexpr int kRememberIcon = 0xE8E0;
    static constexpr int kApplyIcon = 0xE61A;

    // The picker and text rows, top to bottom.
    enum class Row {
        goods, tp, owner, warehouse, warehouseEx, shop,
        comment, delivery, goodsComment, snCode, batchCode, customText,
        placer, sender
    };
    // The choice rows, then the bill types.
    enum class Choice { status, settle, source, invoice, billType };
    // The three date ranges.
    enum class Dates { bill, create, send };

    // `spKey` empty: no remember button, and reset removes nothing stored.
    BillListFilter(BillListModel *model, QString spKey, QWidget *parent = nullptr);
    ~BillListFilter() override;

    // As a window (the bill centre) or as a side drawer (the bill list page); true when the
    // caller should reload.
    static QCoro::Task<bool> open(BillListModel *model, QString spKey);
    static QCoro::Task<bool> openDrawer(BillListModel *model, QString spKey);

    const BillListFilterValues &values() const { return m_values; }
    // Both opening loads have ended (answered or failed).
    bool isLoaded() const { return m_attrsLoaded && m_labelsLoaded; }

    ExIconButton *closeButton() const { return m_close; }
    ExIconButton *resetButton() const { return m_reset; }
    ExIconButton *rememberButton() const { return m_remember; }
    ExIconButton *applyButton() const { return m_apply; }
    ClickItem *valueRow(Row row) const;
    QList<ExButton *> choiceButtons(Choice choice) const;
    QList<ExButton *> attrButtons(qint64 typeId) const;
    QList<ExButton *> labelButtons() const { return m_labelButtons; }
    // Every heading in the order shown.
    QStringList headings() const;
    TwoDateSelector *dates(Dates which) const;
    ScopeEditor *totalScope() const { return m_totalScope; }
    ScopeEditor *qtyScope() const { return m_qtyScope; }
    TextEditor *addressNameEditor() const { return m_addressNameEditor; }
    TextEditor *addressTelEditor() const { return m_addressTelEditor; }

    // The head row's buttons.
    void doFilter();
    void remember();
    void clearFilter();
    void closePanel();
    // A tap on a row: its picker or input dialog; a tap on its clear button.
    QCoro::Task<void> tapRow(Row row);
    void clearRow(Row row);

Q_SIGNALS:
    // A load ended and its blocks were drawn.
    void loaded();
    void changed();

private:
    QCoro::Task<void> loadLists();
    void redraw();
    void fillChoices();
    void fillRows();
    void fillTypes();
    void fillBlocks();
    QWidget *choiceRow(const QString &heading, const QStringList &captions, int selected, Choice choice,
                       std::function<void(int)> onTap);
    QCoro::Task<void> pickGoods();
    QCoro::Task<void> pickTp();
    void pickOwner();
    void pickWarehouse(bool second);
    void pickShop();
    void pickUser(bool sender);
    QCoro::Task<void> editText(Row row);
    QString *textOf(Row row);
    QList<qint64> loadedAttrTypes() const;
    void finish(bool result);

    QPointer<BillListModel> m_model;
    QString m_spKey;
    BillListFilterValues m_values;
    QList<AttrPackageData> m_attrTypes;
    QList<LabelGroupData> m_labelGroups;
    bool m_attrsLoaded = false;
    bool m_labelsLoaded = false;
    bool m_finished = false;
    QString m_placerLabel;
    QString m_senderLabel;

    ExIconButton *m_close = nullptr;
    ExIconButton *m_reset = nullptr;
    ExIconButton *m_remember = nullptr;
    ExIconButton *m_apply = nullptr;
    QWidget *m_choicesBox = nullptr;
    QWidget *m_rowsBox = nullptr;
    QWidget *m_typesBox = nullptr;
    QWidget *m_blocksBox = nullptr;
    QList<TwoDateSelector *> m_dates;
    QList<QLabel *> m_fixedHeadings; // dates, ranges and address, in order
    ScopeEditor *m_totalScope = nullptr;
    ScopeEditor *m_qtyScope = nullptr;
    TextEditor *m_addressNameEditor = nullptr;
    TextEditor *m_addressTelEditor = nullptr;
    QList<ClickItem *> m_rows;
    QList<QList<ExButton *>> m_choices; // by Choice
    QList<QLabel *> m_choiceHeadings;
    QLabel *m_typesHeading = nullptr;
    QList<std::pair<qint64, QList<ExButton *>>> m_attrButtons;
    QList<ExButton *> m_labelButtons;
    QList<QLabel *> m_blockHeadings;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
