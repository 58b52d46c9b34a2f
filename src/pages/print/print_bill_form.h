#pragma once
// The desktop window that previews one bill with a print template of its type and prints it
// through the system print service, saves it as PDF or mails it. The settings column picks,
// deletes, edits and adds templates and sets paper, printer and print fonts; the engine does
// all rendering. Page settings changed on any template of the window are saved when it goes.
#include "entity/bill/bill_type.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/template_list_entity.h"
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "platform/print_service.h"
#include "pages/print/desktop_print_form.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <optional>

class BM;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class PrintPreviewColumn;
class PrintBillPreviewBox;
class SelectPrintPaper;
class SelectDeskTopPrinter;
class DesktopOtherPrintSet;
class DesktopPrintButton;
class ExIconButton;

class PrintBillForm : public PaperPrintForm {
    Q_OBJECT
public:
    explicit PrintBillForm(BM *bill, QWidget *parent = nullptr);
    ~PrintBillForm() override;

    // ---- the steps
    QCoro::Task<void> loadTemplateList();
    QCoro::Task<void> _loadTemplateDetail(qint64 templateId);
    QCoro::Task<void> _reBuildPrintData();
    void _reBuildPreviewForm();
    void onPageChanged(PrintPageType *paper) override;
    QCoro::Task<void> chooseTemplate(qint64 templateId);
    QCoro::Task<void> deleteTemplate();
    QCoro::Task<void> modifyTemplate();
    QCoro::Task<void> addTemplate();
    bool zoomIn();
    bool zoomOut();
    // What the print buttons print: the bill with the current template and paper.
    QCoro::Task<std::optional<PrintDocument>> buildDocument();
    QString docName() const;

    // ---- state
    const QList<TemplateListData> &templateList() const { return m_list; }
    const PrtTemplateData &currentTemplate() const { return m_template; }
    double zoom() const { return m_zoom; }
    // The zoom the preview is drawn at: the chosen one, less where the page would pass the
    // preview area's width.
    double shownZoom() const;
    double fitWidth() const { return m_fitWidth; }
    double maxViewWidth();
    // The templates whose page settings were changed here, by id.
    QList<qint64> changedTemplateIds() const { return m_changed.keys(); }
    PrintPreviewColumn *preview() const { return m_preview; }
    // The preview area's text while there is no preview.
    // The text in place of the preview: loading, or why it failed.
    QString previewMessage() const;
    QLabel *previewMessageLabel() const { return m_loading; }
    int rebuildCount() const { return m_rebuilds; }

    // ---- controls (tests)
    QList<ExIconButton *> templateRows() const { return m_templateRows; }
    QList<ExIconButton *> previewButtons() const { return m_previewButtons; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *title() override;
    QWidget *body() override;

private:
    void rebuildSettings();
    void buildSettingsNow();
    void showPreview();
    double previewRoom() const;
    void loadFailed(const QString &message);
    std::optional<qint64> billId() const;
    BillType billTypeId() const;

    QPointer<BM> m_bill;
    qint64 m_billId = 0;
    BillType m_typeId = BillType::Opening;
    std::optional<QString> m_email;
    QList<TemplateListData> m_list;
    PrtTemplateData m_template;
    QMap<qint64, PrtTemplateData> m_changed;
    PrintPreviewColumn *m_preview = nullptr;
    double m_zoom = 1.0;
    double m_fitWidth = 600;
    std::optional<double> m_maxViewWidth;
    int m_rebuilds = 0;
    bool m_settingsQueued = false;

    QWidget *m_settingsHost = nullptr;
    QVBoxLayout *m_settingsLayout = nullptr;
    QWidget *m_settings = nullptr;
    QScrollArea *m_previewScroll = nullptr;
    PrintBillPreviewBox *m_previewBox = nullptr;
    QLabel *m_loading = nullptr;
    QString m_loadError; // why no preview can come; empty while loading
    QList<ExIconButton *> m_templateRows;
    QList<ExIconButton *> m_previewButtons;
};
