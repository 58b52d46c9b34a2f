#pragma once
// The statement of one trading partner for a period: the debt carried in, the period's
// business and money, the closing debt and the bills, optionally with their goods lines.
// One model belongs to one open statement screen; the preview works on the same object.
#include "entity/report/statement_detail_entity.h"
#include "model/sheet/excel_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// The five figures of one answer (and the write-offs of its rows).
struct StatementFigures {
    double prevDebt = 0;
    double currTotal = 0;
    double currMoney = 0;
    double currWrite = 0;
    double currDebt = 0;   // rounded to the amount decimals
    double writeMoney = 0; // sum of the rows' "write_money"
    // currTotal − currMoney, exact.
    double periodDebt() const;
};

// An answer taken apart from the model: what an export or the preview works on.
struct StatementSnapshot {
    StatementFigures figures;
    QList<StatementDetailDataBillList> rows;
};

class StatementModel : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static constexpr int kExportPageSize = 9999;
    static constexpr int kDetailNoteAfter = 99;

    StatementModel(qint64 tpId, QString tpName, QObject *parent = nullptr);

    // ---- state ----
    int pageNo = 1;
    int defaultPageSize = 20;
    bool noMore = false;
    bool loading = false;
    bool sortAsc = false;
    bool showGoods = false;
    bool showSpec = false;
    bool simpleMode = false;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    qint64 tpId = 0;
    QString tpName;
    std::optional<QString> tpEmail;
    QString moneyTitle;
    QString totalTitle;
    QString searchText;
    QString sortKey = QStringLiteral("date");
    bool groupMode = false;
    QList<Json> sortList; // {"title", "tips", "key", "group"}
    int sortIndex = 0;
    double prevDebt = 0;
    double currTotal = 0;
    double currMoney = 0;
    double currWrite = 0;
    double writeMoney = 0;
    double currDebt = 0;
    QList<StatementDetailDataBillList> billRows;

    StatementFigures figures() const;
    // currTotal − currMoney, exact.
    double periodDebt() const { return figures().periodDebt(); }

    // ---- loading ----
    struct LoadOptions {
        std::optional<bool> containDetail;
        std::optional<int> pageSize;
        std::optional<QString> q;
    };
    // The paged load of the compact page. True when the service answered; a failure keeps the
    // figures, the rows and the request's message.
    QCoro::Task<bool> loadList(bool refresh = false, LoadOptions options = {});
    // The query of the paged load for a page (with the model's options, range and sort).
    Json listQuery(int page, int pageSize) const;
    // One page of the desktop grid; bill rows followed by their goods-line rows and notes.
    QCoro::Task<QList<StatementDetailDataBillList>> loadDesktopList(std::optional<bool> asc,
                                                                    std::optional<QString> sortField, int page,
                                                                    int pageSize, QString q);
    Json desktopQuery(std::optional<bool> asc, std::optional<QString> sortField, int page, int pageSize) const;
    // The first page of the paged query into a list of its own: the model's rows, paging,
    // range and figures stay. None when the request failed.
    QCoro::Task<std::optional<StatementSnapshot>> fetchSnapshot(int pageSize);

    // ---- output ----
    // Loads the whole statement (9999 rows) and saves it as a spreadsheet; the model stays as
    // it was. Absent when nothing was written (no right, a failed load).
    QCoro::Task<std::optional<ExcelWriteResult>> exportExcel();
    // The spreadsheet rows of a statement; the period is that of its first and last bills.
    QList<ExcelModel::Row> _buildRowList(const StatementSnapshot &statement) const;
    // The period of a list of rows: earliest and latest bill dates; none for no rows.
    static std::pair<std::optional<QDateTime>, std::optional<QDateTime>> rowsRange(
        const QList<StatementDetailDataBillList> &rows);
    QString timeScopeStr() const;
    static QString timeScopeOf(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
    QCoro::Task<void> setSortType(int index);
    QCoro::Task<void> shareToMall();
    // What the two share actions send.
    QString miniProgramPath() const;
    QString miniProgramTitle() const;
    QString webMallLink() const;
    QString webMallText() const;

    // ---- row rules ----
    // The group title of a row under a sort key (an empty text for the plain sorts).
    static QString groupTitle(const QString &sortKey, const StatementDetailDataBillList &row);
    // The desktop grid's rows of the answer's bills (dates formatted, goods lines and notes).
    QList<StatementDetailDataBillList> desktopRows(QList<StatementDetailDataBillList> bills) const;
    // The compact page's card texts: a bill's debt (less its write-offs in simple mode), and
    // of a goods line its debt (0 on order bills unless the quantity is 0), name and
    // "qty x price" (both in quantity decimals; empty for money bills and a zero quantity).
    static double cardDebt(const StatementDetailDataBillList &bill, bool simpleMode);
    static double lineDebt(const StatementDetailDataBillList &bill, const StatementDetailDataBillListDetail &line);
    static QString lineName(const StatementDetailDataBillList &bill, const StatementDetailDataBillListDetail &line,
                            bool showSpec);
    static QString lineQtyText(const StatementDetailDataBillList &bill, const StatementDetailDataBillListDetail &line);
    static QString billTypeName(std::optional<BillType> typeId);

    // Seams: the random part of file names, and the share chooser (the UI installs its
    // dialog): the chosen way, none when the user chose neither.
    enum class ShareWay { miniProgram, webMall };
    std::function<QString()> newUuid;
    static inline std::function<QCoro::Task<std::optional<ShareWay>>(QString title)> shareChooser;
    // The spreadsheet writer (tests replace it); default ExcelModel::exportExcelFile.
    static inline std::function<QCoro::Task<ExcelWriteResult>(QString name, QList<ExcelModel::Row> rows)>
        excelWriter;

Q_SIGNALS:
    void changed();

private:
    ScreenWork m_work;
    void applyFigures(const StatementFigures &f);
    static StatementFigures figuresOf(const StatementDetailData &data);
};
