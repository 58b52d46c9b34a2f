#pragma once
// The bill print page without its screen: one bill or a batch ticked in the bill list, the
// templates of the bill type with the selected tab, the batch loaded five bills at a time, the
// previews of the loaded bills as page data with a capture region each (painted from the data,
// so a capture never waits for a bill to be on screen), the print button's rules and the job.
#include "entity/bill/bill_type.h"
#include "util/screen_work.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/template_list_entity.h"
#include "model/print/print_bill_pdf.h"
#include "model/print/print_jobs.h"
#include "model/print/print_page_type.h"
#include "model/print/receipt_print_settings.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class BM;
class BillListModel;
class QPainter;
class WidgetsToImageController;

// One loaded bill as the page shows it: its pages and the region that paints them.
struct PrintBillPageBill {
    qint64 id = 0;
    BillType typeId = BillType::Opening;
    QString partnerEmail; // of this bill, when it was loaded
    QList<PrintPageEntry> pages;
    QList<PrintPagePaint> paints; // one per page
    std::shared_ptr<WidgetsToImageController> capture;

    // The pages one under the other, as wide as the widest.
    QSizeF size() const;
    // Draws the pages as the preview shows them: white sheets with a grey rule between two.
    void paint(QPainter &p) const;
};

class PrintBillPageModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchPageSize = 5;

    // A bill model (single mode) or a bill list with rows (batch mode); both may be absent.
    PrintBillPageModel(BM *bill, BillListModel *list, QObject *parent = nullptr);
    ~PrintBillPageModel() override;

    bool batch() const { return m_batch; }
    qint64 billId() const { return m_billId; }
    BillType billTypeId() const { return m_billTypeId; }
    BM *billModel() const { return m_billModel.data(); }
    // Single mode: the opener's bill went while the page is open.
    bool billGone() const { return !m_batch && m_hadBill && !m_billModel; }
    int tickedCount() const;

    // Opening: the bill to start from and the remembered receipt printer. False (after the tips
    // "单据为空, 无法加载....") when there is no bill or no ticked row: the page closes.
    QCoro::Task<bool> open();

    // ---- templates
    const QList<TemplateListData> &templateList() const { return m_templates; }
    const std::optional<PrtTemplateData> &currentTemplate() const { return m_template; }
    int tabIndex() const { return m_tabIndex; }
    PrintPageType *currPageType() const { return m_currPageType; }
    QCoro::Task<void> loadTemplateList();
    QCoro::Task<void> refreshTemplateDetail(int index);
    // The picker or the editor came back without a saved template: the shown template is made
    // current in the engine again, with the bills' rows and previews.
    QCoro::Task<void> reapplyTemplate();
    // The tab kept when the number of templates changes: the old one while it exists, else the first.
    static int tabIndexAfter(int oldIndex, int newCount);
    // A loaded template's page settings written into its paper row; a margin the template
    // lacks keeps the row's.
    static void writePageType(const PrtTemplateData &tmpl, PrintPageType &row);
    // A paper row chosen on the page settings written into the template.
    static void copyPageType(const PrintPageType &row, PrtTemplateData &tmpl);
    // The page settings page gave a row back: the template, the paper, the data and the previews
    // follow it; the firm's template on the service changes only with the template right.
    QCoro::Task<void> applyPageConfig(PrintPageType *row);
    // The template menu: preferred, deleted (not the last one).
    QCoro::Task<bool> topTemplate();
    QCoro::Task<bool> deleteTemplate();

    // ---- bills and previews
    const QList<std::shared_ptr<PrintBillPageBill>> &previews() const { return m_previews; }
    int pageNo() const { return m_pageNo; }
    bool allLoaded() const { return m_allLoaded; }
    bool loading() const { return m_loading; }
    QCoro::Task<void> loadPrintData(bool reset);
    // The list reached its end: the next batch page unless one loads or all are in.
    QCoro::Task<bool> loadMore();
    // The bill the PDF is built for: the one the bill model holds.
    qint64 pdfBillId() const;
    BillType pdfBillTypeId() const;

    // ---- print button and printer
    QString printerName() const;
    QString printButtonText() const;
    // "已打印 %s 次" in single mode with a count above 0, else empty.
    QString printCountText() const;
    using PrintTap = printjob::PrintTap;
    // The print button's rule; counts the taps while the printer connects.
    PrintTap tapPrint();
    int connectTaps() const { return m_connectTaps; }
    ReceiptPrintSettings settings;
    void readSettings() { settings = ReceiptPrintSettings::load(); }
    printjob::ReceiptJobRequest jobRequest() const;
    // The job's steps go to `progress` when given (see ReceiptJobRequest).
    QCoro::Task<printjob::ReceiptJobResult> printData(printjob::ReceiptJobProgress progress = {},
                                                      std::function<void()> progressEnded = {});

    // ---- sharing
    // The loaded bills' pictures joined top to bottom; none after a refusal or with no picture.
    // Asks first when a batch is not fully loaded.
    QCoro::Task<std::optional<QByteArray>> shareImage(double pixelRatio = 6);
    struct EmailParts {
        QByteArray picture;
        QString to;
        QString subject;
    };
    // One e-mail: the picture, the recipient and the subject of the first bill shown.
    QCoro::Task<std::optional<EmailParts>> emailParts(double pixelRatio = 6);
    QString pdfFileName() const;

    // ---- printer state
    // The Bluetooth printer's reports while the page is open (only when one was current at opening).
    void followBluetooth();
    bool followingBluetooth() const { return m_follow.active(); }
    // The page closes: the Bluetooth printer is released, a cloud printer stays bound.
    QCoro::Task<void> close();

Q_SIGNALS:
    void changed();
    void tabsChanged();
    // The opener's bill was deleted: the page closes.
    void billDeleted();

private:
    QCoro::Task<void> buildPreviews();
    QCoro::Task<std::shared_ptr<PrintBillPageBill>> buildPreview(qint64 id, BillType typeId, QString email);
    void adapterChanged(bool on);

    QPointer<BillListModel> m_list;
    // The opener's bill (single mode) may go while the page is open; the batch's own is a child.
    QPointer<BM> m_billModel;
    bool m_hadBill = false;
    bool m_batch = false;
    qint64 m_billId = 0;
    BillType m_billTypeId = BillType::Opening;
    QList<TemplateListData> m_templates;
    std::optional<PrtTemplateData> m_template;
    int m_tabIndex = 0;
    PrintPageType *m_currPageType;
    QList<std::shared_ptr<PrintBillPageBill>> m_previews;
    int m_pageNo = 1;
    bool m_allLoaded = false;
    bool m_loading = false;
    int m_connectTaps = 0;
    printjob::BluetoothFollow m_follow;
    ScreenWork m_work;
    // The generation of the previews: a reset (template or paper) starts a new one, and a load
    // or rebuild of an older one drops what it built.
    ScreenWork::Ticket m_generation;
};
