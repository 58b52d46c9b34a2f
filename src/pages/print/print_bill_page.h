#pragma once
// The bill print page (a window on the desktop): one bill, or a batch ticked in the bill list
// loaded five at a time as the list is scrolled, previewed with a template of the bill type;
// printed on the receipt printer (a Bluetooth or a cloud printer), shared as a picture, a PDF
// or an e-mail; templates added, edited, preferred and deleted; the receipt settings opened.
#include "model/print/print_bill_page_model.h"
#include "pages/print/mobile_print_page.h"

#include <QCoroTask>
#include <QPointer>

class BM;
class BillListModel;
class QLabel;
class QPushButton;
class QTabBar;
class QVBoxLayout;
class ExIconButton;

class PrintBillPage : public MobilePrintPage {
    Q_OBJECT
public:
    PrintBillPage(BM *bill, BillListModel *list, QWidget *parent = nullptr);
    ~PrintBillPage() override;

    // Opens the page as a window; ends when it closes.
    static QCoro::Task<void> open(BM *bill, BillListModel *list);

    PrintBillPageModel *model() const { return m_model; }

    // ---- the user's actions
    QCoro::Task<void> printBill();
    QCoro::Task<void> printData();
    QCoro::Task<void> shareImage();
    QCoro::Task<void> sharePdf();
    QCoro::Task<void> sendEmail();
    QCoro::Task<void> showShareSheet();
    QCoro::Task<void> showLongPressMenu();
    // The template menu's entries: 0 preferred, 1 delete, 2 Bluetooth print settings.
    QCoro::Task<void> menuAction(int entry);
    QCoro::Task<void> editTemplate();
    QCoro::Task<void> addTemplate();
    QCoro::Task<void> configPage();
    void selectTab(int index);
    void openHelp();
    // The preview list reached its end.
    QCoro::Task<void> listEnd();

    // ---- what is shown (tests)
    QString previewMessage() const;
    QString pageWidthLabel() const;
    QTabBar *tabs() const { return m_tabs; }
    QPushButton *printButton() const { return m_printButton; }
    QLabel *printCountLabel() const { return m_countLabel; }
    QList<QWidget *> previewItems() const { return m_items; }
    QWidget *footer() const { return m_footer; }
    // The e-mail step: the composer unless a test puts its own here.
    static inline std::function<QCoro::Task<void>(QByteArray, QString, QString)> mailSender;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> initData() override;
    void onCancelInfo() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The opener's bill went: the page closes with the tips of a missing bill.
    QCoro::Task<void> closeWithoutBill();
    // A template page over this one; its answer tells whether the template list changed (loaded
    // again) or only the template (applied again).
    QCoro::Task<void> openTemplatePage(QWidget *page, bool (*listChanged)(const QVariant &));
    void refresh() override;
    void refreshTabs();
    void fillPreview();
    void placeFloating();

    PrintBillPageModel *m_model;
    bool m_closing = false;
    bool m_syncingTabs = false;
    QTabBar *m_tabs = nullptr;
    QLabel *m_loading = nullptr;
    QLabel *m_widthLabel = nullptr;
    QWidget *m_previewHost = nullptr;
    QVBoxLayout *m_previewColumn = nullptr;
    QList<QWidget *> m_items;
    QWidget *m_footer = nullptr;
    QWidget *m_floating = nullptr;
    QPushButton *m_printButton = nullptr;
    QLabel *m_countLabel = nullptr;
    QWidget *m_sideButtons = nullptr;
};
