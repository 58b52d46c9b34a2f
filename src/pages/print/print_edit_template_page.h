#pragma once
// The bill template editor: the current template's rows as they print on its paper, the
// paper choice over a dimension line, the template's name and bill types, and "保存", which
// sends the whole template. Rows are composed in the text, table and image row editors.
#include "entity/bill/bill_type.h"
#include "entity/other/prt_field_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <optional>

class ExIconButton;
class QVBoxLayout;

class PrintEditTemplatePage : public QWidget {
    Q_OBJECT
public:
    explicit PrintEditTemplatePage(BillType billTypeId, QWidget *parent = nullptr);

    BillType billTypeId() const { return m_billTypeId; }
    QString templateName() const { return m_name; }
    const QList<qint64> &chosenBillTypes() const { return m_chosen; }
    QString billTypesText() const { return m_billTypesText; }
    const QList<PrtFieldData> &textFieldGroups() const { return m_textGroups; }
    const QList<PrtFieldData> &tableFieldGroups() const { return m_tableGroups; }
    bool fieldsLoaded() const { return m_fieldsLoaded; }
    // What is shown now.
    QList<ExIconButton *> insertButtons() const;
    QList<QWidget *> rowButtons() const;
    ExIconButton *addRowButton() const;
    QWidget *paperButton() const;
    QScrollArea *rowScroll() const { return m_rowScroll; }

    QCoro::Task<void> loadFieldList();
    // With an index: edits that row; without: asks which row to add at `rowOrder`.
    QCoro::Task<void> goSelectPageType(std::optional<int> index, qint64 rowOrder);
    QCoro::Task<void> editName();
    QCoro::Task<void> editBillTypes();
    QCoro::Task<void> save();
    void choosePaper(int index);
    void openPaperMenu();
    void rebuild();

private:
    QWidget *buildPaperBar();
    QWidget *buildRows();
    QWidget *buildItems();

    BillType m_billTypeId;
    QString m_name;
    QList<qint64> m_chosen;
    QString m_billTypesText;
    QList<PrtFieldData> m_groups, m_textGroups, m_tableGroups;
    bool m_fieldsLoaded = false;
    int m_scrollPos = 0;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QScrollArea> m_rowScroll;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
