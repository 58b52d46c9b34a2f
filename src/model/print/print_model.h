#pragma once
// PrintModel: the one print engine object of the process. It holds the current bill print
// template with the line metrics of its paper, the key map of the bill being printed, the rows
// built from them and the designer's rows, and it loads and saves templates on the service.
//
// Rows and cells are held by shared_ptr: a built row's template row is the template's own row,
// and one cell object sits in printRowList, billRowMap and fieldRowCells at once. The template
// keeps its rows in templateRows (its own "row" list stays empty while it is current);
// currentTemplate() puts them back together.
//
// Builds share the model's lists, so a build started while another waits queues behind it.
#include "entity/bill/bill_type.h"
#include "entity/other/prt_field_entity.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/template_list_entity.h"
#include "model/print/print_page_type.h"
#include "model/print/print_row.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class BM;
class CartGoods;
class GoodsSku;

// Values accumulated over a group of SKU lines: sums are kept as exact decimal texts and
// ranges as their lowest and highest value; `values` is what columns and patterns read.
struct PrintGroupValues {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    QHash<QString, QString> sums;
    QHash<QString, std::pair<double, double>> ranges;
};
using PrintGroupStore = std::map<std::optional<qint64>, PrintGroupValues>;

struct PrintTableRowArgs {
    std::optional<int> rowIndex;
    int rowHeight = 0;
    bool levelDetailRow = false;
    bool levelHeadRow = false;
    bool horzHeadRow = false;
    bool startTableLine = false;
    bool endTableLine = false;
};

class PrintModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static PrintModel &instance();
    // Tests: an empty template, no rows, no metrics, the paper rows and print settings as built.
    static void reset();

    // --- current template and paper ---
    // False (with the tips "无法加载打印模板!") for a "page_type" outside 0..8; nothing changes.
    bool initTemplate(const PrtTemplateData &tmpl);
    bool setPrintPage(int index);
    void clearBillPrintData();
    PrtTemplateData currentTemplate() const;
    // The page settings of the current template without its rows.
    const PrtTemplateData &templateHead() const { return m_template; }
    PrtTemplateData &templateHead() { return m_template; }
    // A loaded template that the printing screens may copy into PAGE_TYPES.
    static bool checkPageType(const PrtTemplateData &tmpl);
    // A calculated column's key: with the prefix written here, or with the one other clients
    // of the service write.
    static bool isCalcColumnKey(const QString &key);

    QList<std::shared_ptr<PrtTemplateDataRow>> templateRows;
    std::optional<int> maxCharLength;
    std::optional<double> maxImageWidth;
    double previewWidth = 0;
    bool isDesign = false;
    Json moduleData = Json::object();
    std::map<std::optional<qint64>, QList<PrintRowPtr>> billRowMap;
    // Each built bill's key map, from which its rows can be built again for a printer's grid.
    std::map<std::optional<qint64>, Json> billDataMap;
    QList<PrintRowPtr> printRowList;
    QList<PrintRowPtr> templateRowList;
    QList<PrintRowPtr> tableRowList;
    QList<Json> calcFieldList;
    QList<PrintCellPtr> tableHeadCells;
    struct ExtraLine {
        int idx = 0;
        QList<PrintCellPtr> cells;
    };
    QList<ExtraLine> extraLineList;
    QList<PrtTemplateDataRowField> tableFieldList;
    QList<PrtTemplateDataRowField> tableSkuFieldList;
    QList<PrintCellPtr> fieldRowCells;

    // --- key map ---
    QCoro::Task<void> _getPrtModuleData(BM *bill);
    static Json initExampleData();
    // The maps the key map is made of (the bill head, one goods line with its SKU lines).
    static Json billHeadMap(const BM &bill);
    static Json goodsLineMap(const CartGoods &line);
    static Json skuLineMap(const GoodsSku &sku);

    // --- row builder ---
    QCoro::Task<void> buildPrintData(BM *bill);
    QCoro::Task<void> buildPrintRowList();
    // A built bill's rows again for a receipt printer's fixed grid: every code up to 255 one
    // column, whatever the print font's width factor. Its stored rows stay as they are; empty
    // when the bill was not built or the template changed meanwhile.
    QCoro::Task<QList<PrintRowPtr>> buildGridRows(std::optional<qint64> billId);
    PrintRowPtr _buildPrintRow(const QList<PrintCellPtr> &cells, PrintRowPtr row, int rowHeight = 0);
    PrintRowPtr addTableRow(const QList<PrintCellPtr> &cells, const PrintRow &row, const PrintTableRowArgs &args = {});
    QList<PrintCellPtr> buildRowData(QList<PrintCellPtr> cells, PrintRow &row);
    // --- table builder ---
    // The rows of a table body. The build rewrites the columns of the row's template row and
    // the goods lines (sorted SKU lists, "horzList", batch copies); with `entity` the changed
    // lines are written back to that key-map entry before the totals read the key map.
    QCoro::Task<QList<PrintRowPtr>> buildTableData(PrintRowPtr row, Json list, QString entity = {});
    void _attachStateStr(const QList<PrintCellPtr> &cells, const Json &line) const;
    static QString _packageFieldStr(const PrtTemplateDataRowField &column, const Json &goods, const Json &map);
    void _groupByData(PrintGroupStore &store, const std::optional<qint64> &groupId, const Json &line,
                      const QString &key) const;
    void _insertTableTotal(const PrintRow &row, const QString &pivotKey);
    static QString formatTotalPrint(const Json &value, const QString &kind);
    void _insertTableBorderChar(const PrintRow &row);
    static QString _mergeTotalTabChar(QString line, const QList<PrintCellPtr> &head,
                                      const QList<TmpDataRowTotal> &totals);

    // --- designer row list ---
    void buildTemplateRowList();
    void insertTemplateRow(const QList<PrintCellPtr> &cells, PrintRowPtr row);
    void editTemplateRow(PrintRowPtr row);
    void deletePrintRow(PrintRowPtr row);
    QCoro::Task<void> buildExampleTable(PrintRowPtr row, bool refresh = true);
    static QString formatPrint(const Json &value, const QString &formatType);
    // What the capital words read of a printed value: for a number, its "." form rounded as the
    // kind prints it (the printed text may be in the firm's notation, "1.234,5"); otherwise the
    // printed text. Nothing printed, nothing read.
    static QString capitalSource(const Json &value, const QString &kind, const QString &printed);
    static QList<PrintCellPtr> copyEmptyCellList(const QList<PrintCellPtr> &cells);
    static PrintCellPtr tabCharCell(const QString &line);
    static QString getHorzTableChar(const QList<PrintCellPtr> &cells, const QStringList &chars);

    // --- storage on the service ---
    QCoro::Task<QList<TemplateListData>> loadTemplateList(BillType billTypeId);
    QCoro::Task<std::optional<PrtTemplateData>> loadTemplateDetail(qint64 templateId);
    // 0 or more after a save whose pictures were stored; negative otherwise (the rows keep
    // their local pictures and the next save stores them).
    QCoro::Task<qint64> saveTemplate(QString name, QList<qint64> billTypeIds);
    QCoro::Task<bool> updateTemplate(PrtTemplateData tmpl);
    QCoro::Task<bool> deleteTemplate(qint64 templateId);
    QCoro::Task<bool> topTemplate(qint64 templateId);
    QCoro::Task<QList<PrtFieldData>> loadPrtFieldList();

    // Pictures picked or made in this run: the only local files a save reads and uploads.
    void addLocalPicture(const QString &path) { m_localPictures.insert(path); }
    bool isLocalPicture(const QString &path) const { return !path.isEmpty() && m_localPictures.contains(path); }

    static constexpr qint64 kPictureNotStored = -1;

    // Ends once every build started before it has ended (the build lock taken and given back),
    // so the rows read next are settled.
    QCoro::Task<void> buildsSettled();

Q_SIGNALS:
    void changed();
    void buildReleased();

private:
    PrintModel();
    void applyMetrics(const PrintPageType &paper, bool useLandscape);
    QCoro::Task<void> acquireBuild();
    void releaseBuild();
    QCoro::Task<void> buildPrintRowListLocked();
    struct TableBuild;
    QCoro::Task<void> buildSummaryLine(TableBuild &b, Json &goods);
    QCoro::Task<void> buildDetailLine(TableBuild &b, Json &goods);
    QCoro::Task<void> buildSideBySideLine(TableBuild &b, Json &goods);
    QCoro::Task<void> buildLevelLine(TableBuild &b, Json &goods);
    PrintRowPtr appendTableRow(const QList<PrintCellPtr> &cells, const PrintRow &row, const PrintTableRowArgs &args = {});

    PrtTemplateData m_template;
    QSet<QString> m_localPictures;
    bool m_building = false;
    // A new template, paper or cleared rows make the running bill build's result stale.
    ScreenWork m_work;
    ScreenWork::Ticket m_layoutTicket;
};
