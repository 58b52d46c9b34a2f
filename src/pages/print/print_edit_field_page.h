#pragma once
// The text row editor: one text row of a bill template as tiles of its fields (data fields,
// texts, blanks, repeat lines) with floating pictures and QR codes over them, the tools that
// change the selected field, the special items and the printable fields as chips. It edits
// the row in place; "保存" inserts a new row or rebuilds an existing one.
#include "entity/other/prt_field_entity.h"
#include "model/print/print_row.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ExIconButton;
class QVBoxLayout;
namespace printui {
class FieldChip;
}

class PrintEditFieldPage : public QWidget {
    Q_OBJECT
public:
    PrintEditFieldPage(QList<PrtFieldData> groups, PrintRowPtr row, qint64 rowOrder, QWidget *parent = nullptr);

    const PrintRowPtr &row() const { return m_row; }
    bool isNewRow() const { return m_isNew; }
    // What is shown now.
    QWidget *rowArea() const { return m_area; }
    QList<ExIconButton *> tools() const;
    ExIconButton *tool(const QString &tooltip) const;
    QList<printui::FieldChip *> chips() const;
    QList<QWidget *> tiles() const { return m_tiles; }
    QList<QWidget *> floatingItems() const { return m_floating; }
    // The text a tile of this field shows (before its markers are drawn).
    static QString tileText(const PrtTemplateDataRowField &f, int maxCharLength);

    // The user's actions.
    QCoro::Task<void> save();
    QCoro::Task<void> deleteField();
    QCoro::Task<void> updateExValue();
    QCoro::Task<void> addText();
    void addSpecial(int index); // 0 blank, 1 "-" line, 2 "━" line
    void tapChip(const PrtFieldDataFieldList &field);
    void tapTile(int index);
    void narrowerOrWider(bool wider);
    QCoro::Task<void> scaleDialog(bool widthScale);
    QCoro::Task<void> floatingDialog();
    // A floating item of the field at `index` dropped with its top-left at `globalPos`.
    void dropFloating(int index, QPointF globalPos);
    void rebuild();

private:
    QWidget *buildRowArea();
    QWidget *buildTools();
    QWidget *buildLower();
    QWidget *floatingItem(int index);

    QList<PrtFieldData> m_groups;
    PrintRowPtr m_row;
    bool m_isNew;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_area;
    QList<QWidget *> m_tiles;
    QList<QWidget *> m_floating;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
