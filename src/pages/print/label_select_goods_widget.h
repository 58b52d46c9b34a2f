#pragma once
// The label goods list: per goods entry, or for all entries of one goods at once, how many
// labels it gets. The entries belong to the caller and are edited in place; "保存" closes the
// page with true.
#include "model/print/print_label_model.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>

class QtyEditor;
class QLabel;

class LabelSelectGoodsWidget : public InfoPageState {
    Q_OBJECT
public:
    explicit LabelSelectGoodsWidget(QList<LabelGoods> *entries, QWidget *parent = nullptr);

    // Recounts and redraws.
    void refreshGoodsCount();
    int goodsCount() const { return m_goodsCount; }
    double labelTotal() const { return m_labelTotal; }
    QString summaryText() const;

    // The user's edits: on the header of a goods (by the index of its group's first entry) or
    // on one entry.
    void headerInput(int index, const QString &typed);
    void headerPlus(int index);
    void headerMinus(int index);
    void entryInput(int index, const QString &typed);
    void entryPlus(int index);
    void entryMinus(int index);

    QList<QtyEditor *> headerEditors() const { return m_headerEditors; }
    QList<QtyEditor *> entryEditors() const { return m_entryEditors; }
    // The text of an entry's row: spec, then "/" colour and "/" size when there are.
    static QString entryText(const LabelGoods &g);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;

private:
    double headerQty(int index) const;
    QList<LabelGoods> *m_entries;
    int m_goodsCount = 0;
    double m_labelTotal = 0;
    QLabel *m_summaryLeft = nullptr;
    QLabel *m_summaryRight = nullptr;
    QList<QtyEditor *> m_headerEditors;
    QList<QtyEditor *> m_entryEditors;
};
