#pragma once
// The compact pages that put goods on a bill: browsing by class with pins, combos, the camera
// scanner, the goods search, and taking lines over from orders and past bills. Each page draws
// the state of its model (model/bill_goods_pick_model.h) and redraws after every change.
#include "model/bill/bill_goods_pick_model.h"
#include "util/screen_work.h"
#include "widgets/editor/barcode_listener.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class GoodsClassSideBar;
class PartsInTurns;
class SuperRichText;

namespace GoodsPick {
// Installs the desktop barcode dialog as the pages' hook for unknown codes.
void wireBarcodeDialog();
} // namespace GoodsPick

class BillSelectGoodsPage : public QWidget {
    Q_OBJECT
public:
    BillSelectGoodsPage(BM *bill, bool expand, QWidget *parent = nullptr);
    ~BillSelectGoodsPage() override;

    BillSelectGoodsModel &model() { return m_model; }
    bool showClass() const { return m_showClass; }
    BarcodeKeyboardListener *listener() const { return m_listener; }
    // The row widgets, in list order.
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    QCoro::Task<void> start();

    QCoro::Task<void> openSortSheet();
    QCoro::Task<void> toggleService();
    QCoro::Task<void> openCombo();
    QCoro::Task<void> openSearch();
    void toggleSideClass();
    QCoro::Task<void> pinSheet(int row);
    QCoro::Task<void> pinAction(int row);
    QCoro::Task<void> save();
    QCoro::Task<void> scanned(QString code);
    // Another page or a dialog lies over this one (the route observer says so), and it is
    // uncovered again: the scanner listens only while nothing does and no code is looked up.
    void didPushNext();
    void didPopNext();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void rebuild();
    // A tap changes one row's quantity: that row and the sums are drawn again, not the list.
    void rowActed(int index);
    void refreshRow(int index);
    void refreshFooter();
    void cartChanged();
    // The rows on screen still are the model's rows (same goods, same filter).
    bool rowsAsShown() const;
    QWidget *buildRow(int index);
    // The rows past the first few, shown a few a turn of the loop.
    void showRowsInTurns();
    static constexpr int kRowsPerTurn = 4;
    QCoro::Task<void> chooseRowById(qint64 goodsId);
    QCoro::Task<void> reloadFromTop();

    BillSelectGoodsModel m_model;
    bool m_showClass = true;
    bool m_started = false;
    ListenController m_listen;
    QPointer<BarcodeKeyboardListener> m_listener;
    QVBoxLayout *m_head = nullptr;
    QWidget *m_side = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QVBoxLayout *m_footer = nullptr;
    QList<QWidget *> m_rowWidgets;
    QPointer<PartsInTurns> m_rowParts;
    // What each row was drawn with, to see which rows a cart change touches.
    struct ShownRow {
        qint64 goodsId = 0;
        double qty = 0;
    };
    QList<ShownRow> m_rowShown;
    QString m_shownBarcode;
    std::optional<qint64> m_shownGoodsType;
    QPushButton *m_serviceButton = nullptr;
    QLabel *m_sumQty = nullptr;
    QLabel *m_sumTotal = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class BillSelectComboPage : public QWidget {
    Q_OBJECT
public:
    BillSelectComboPage(bool expand, BM *bill, QWidget *parent = nullptr);
    BillSelectComboModel &model() { return m_model; }
    QCoro::Task<void> start();
    QCoro::Task<void> searchDialog();
    QCoro::Task<void> save();
    void refresh();

protected:
    void showEvent(QShowEvent *e) override;

private:
    BillSelectComboModel m_model;
    bool m_started = false;
    QVBoxLayout *m_list = nullptr;
    QLabel *m_footer = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

// The camera view of the scanner page; this machine has no camera scanner, so it says so.
class BarcodeScannerWidget : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeScannerWidget(BarcodeScannerService *scanner, QWidget *parent = nullptr);
    ~BarcodeScannerWidget() override;
    // The application's state: resumed starts scanning again, paused stops it.
    void appStateChanged(Qt::ApplicationState state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<BarcodeScannerService> m_scanner; // none without a camera
    QLabel *m_view = nullptr;
    // The camera as this view found it: a view opened over another view of the same camera
    // leaves it running (or paused) when it closes.
    bool m_wasRunning = false;
    bool m_wasPaused = false;
};

// One code read with the camera, for the screens that ask for a single code (the serial
// box's scan button): the camera view and "放弃"; it closes with the first code read.
class CameraCodePage : public QWidget {
    Q_OBJECT
public:
    explicit CameraCodePage(BarcodeScannerService *scanner, QWidget *parent = nullptr);
};
// Shows it as a dialog: the code read, or the empty text when the user gives up or there is
// no camera.
QCoro::Task<QString> scanOneCode();

class BillScannerPage : public QWidget {
    Q_OBJECT
public:
    BillScannerPage(BM *bill, bool expand, QWidget *parent = nullptr);
    ~BillScannerPage() override;
    BillScannerModel &model() { return m_model; }
    QLineEdit *field() const { return m_field; }
    QCoro::Task<void> onScanResult(QString code, bool fromCamera = true);
    QCoro::Task<void> save();
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void focusField();
    // Nothing lies over the page: its field and its camera take the codes.
    bool uncovered() const;
    QPointer<BarcodeScannerService> m_scanner;
    BillScannerModel m_model;
    QLineEdit *m_field = nullptr;
    QVBoxLayout *m_list = nullptr;
    QLabel *m_footer = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class BillSearchGoodsPage : public QWidget {
    Q_OBJECT
public:
    BillSearchGoodsPage(BM *bill, bool expand, QWidget *parent = nullptr);
    ~BillSearchGoodsPage() override;
    BillSearchGoodsModel &model() { return m_model; }
    QLineEdit *field() const { return m_field; }
    QCoro::Task<void> start();
    QCoro::Task<void> back();
    QCoro::Task<void> save();
    // "新增": the goods editor; a goods made there is put in the cart through its sheet.
    QCoro::Task<void> addGoods();
    void refresh();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After "确认清空此前搜索记录?".
    QCoro::Task<void> clearRecent();
    // A long press on a recent trade: "置顶" or "删除" in a sheet headed by the goods.
    QCoro::Task<void> tradeTileSheet(qint64 id, QString name);
    BillSearchGoodsModel m_model;
    bool m_started = false;
    QLineEdit *m_field = nullptr;
    QVBoxLayout *m_body = nullptr;
    QLabel *m_footer = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class ImportBillPage : public QWidget {
    Q_OBJECT
public:
    ImportBillPage(BM *bill, bool generate, QWidget *parent = nullptr);
    ~ImportBillPage() override;
    ImportBillModel &model() { return m_model; }
    QCoro::Task<void> start();
    QCoro::Task<void> selectTab(int index);
    void save();
    void refresh();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildCard(int index);
    ImportBillModel m_model;
    bool m_started = false;
    QList<QPushButton *> m_tabs;
    QLabel *m_partnerName = nullptr;
    SuperRichText *m_partner = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
