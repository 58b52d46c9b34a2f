#pragma once
// The pickers of a bill head: the bill's warehouse, the second warehouse of a transfer or
// production bill, the salesperson and the shop, each a combo selector over its list with a
// "没找到？" way to add a record, and the one-line comment. Enabled only for a draft; the
// comment follows editBeforeSend. Each reads the bill when it is built.
#include "entity/base/customer_entity.h"
#include "entity/base/whse_entity.h"

#include <QWidget>
#include <functional>

class BillHeadProvider;
class BM;
class ComboSelector;
class TextEditingController;
class TextEditor;

// A label with the ideographic space of the head's two-character titles.
QString billHeadLabel(const QString &title);

class ComboWarehouse : public QWidget {
    Q_OBJECT
public:
    ComboWarehouse(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                   QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class ComboWarehouseEx : public QWidget {
    Q_OBJECT
public:
    ComboWarehouseEx(BM *bill, BillHeadProvider *head, std::function<void(const WhseData &)> onSelected,
                     QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class ComboOwner : public QWidget {
    Q_OBJECT
public:
    ComboOwner(BM *bill, BillHeadProvider *head, QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class ComboShop : public QWidget {
    Q_OBJECT
public:
    // Names of new shops are cut at this length.
    static constexpr int kShopNameMax = 20;
    ComboShop(BM *bill, BillHeadProvider *head, QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

// The partner of an expense or other-income bill: customers and suppliers in one list. A choice
// is applied to the bill (awaited) before the form's callback hears of it; clearing the text
// empties the bill's partner and tells the callback too.
class ComboTp : public QWidget {
    Q_OBJECT
public:
    ComboTp(BM *bill, std::function<void(const TpData &)> onChanged, QWidget *parent = nullptr);
    ComboSelector *selector() const { return m_selector; }

private:
    ComboSelector *m_selector = nullptr;
};

class BillCommentEditor : public QWidget {
    Q_OBJECT
public:
    explicit BillCommentEditor(BM *bill, QWidget *parent = nullptr);
    TextEditor *editor() const { return m_editor; }
    bool readOnly() const;

private:
    TextEditingController *m_text = nullptr;
    TextEditor *m_editor = nullptr;
};
