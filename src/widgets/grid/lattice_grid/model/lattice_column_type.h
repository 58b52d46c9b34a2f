#pragma once
// The kind of content of a grid column: how a value is normalised when rows load, shown,
// turned into a sort value and compared. One class per kind; code that depends on the kind
// asks kind() or one of the as*() accessors.
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

enum class LatticeColumnKind { text, integer, real, calc, custom, date, time, dateTime, select, image, dynamic };

class LatticeColumnTypeDate;
class LatticeColumnTypeDouble;
class LatticeColumnTypeInt;
class LatticeColumnTypeSelect;
class LatticeColumnType;
class LatticeCell;
class LatticeColumn;
class LatticeGridStateManager;
class QObject;
using LatticeColumnTypePtr = std::shared_ptr<LatticeColumnType>;

class LatticeColumnType {
public:
    virtual ~LatticeColumnType() = default;
    LatticeColumnKind kind() const { return m_kind; }

    // ---- factories ----
    static LatticeColumnTypePtr text();
    static LatticeColumnTypePtr intType(bool showZero = false);
    struct DoubleOptions {
        int decimalPoint = 0;
        bool emptyZero = true;
        bool negative = false; // the cell editor accepts negative numbers
        bool showSign = false;
    };
    static LatticeColumnTypePtr doubleType(DoubleOptions options);
    static LatticeColumnTypePtr doubleType() { return doubleType(DoubleOptions{}); }
    static LatticeColumnTypePtr calc(int decimalPoint = 2);
    static LatticeColumnTypePtr custom();
    static LatticeColumnTypePtr date();
    static LatticeColumnTypePtr time();
    static LatticeColumnTypePtr dateTime();
    static LatticeColumnTypePtr select(std::optional<QString> filterKey = std::nullopt);
    static LatticeColumnTypePtr image();
    static LatticeColumnTypePtr dynamic();

    // ---- behaviour per kind ----
    virtual QVariant defaultValue() const { return QString(); }
    // Stored value -> the value cells of this kind sort by.
    virtual QVariant makeCompareValue(const QVariant &value) const;
    // Order of two sort values: none first, masked amounts next, then the kind's order.
    int compare(const QVariant &a, const QVariant &b) const;
    // Whether the kind formats values (applyFormat); those kinds also format on load.
    virtual bool hasFormat() const { return false; }
    bool applyFormatOnInit() const { return hasFormat(); }
    // Stored value -> display text; the value unchanged as text for kinds without a format.
    virtual QString applyFormat(const QVariant &value) const;
    // The format text: empty for the number kinds, the pattern for the date kinds, none else.
    virtual std::optional<QString> format() const { return std::nullopt; }
    // Decimals of calc, double, text and custom kinds (0 for the others); only calc, text and
    // custom can be given other decimals.
    virtual int decimalLen() const { return 0; }
    virtual void setDecimalLen(int) {}

    // ---- kind accessors: null for another kind ----
    const LatticeColumnTypeDate *asDate() const;
    const LatticeColumnTypeDouble *asDouble() const;
    const LatticeColumnTypeInt *asInt() const;
    const LatticeColumnTypeSelect *asSelect() const;
    bool isInt() const { return m_kind == LatticeColumnKind::integer; }
    bool isDouble() const { return m_kind == LatticeColumnKind::real; }
    bool isDateKind() const {
        return m_kind == LatticeColumnKind::date || m_kind == LatticeColumnKind::dateTime ||
               m_kind == LatticeColumnKind::time;
    }

protected:
    explicit LatticeColumnType(LatticeColumnKind kind) : m_kind(kind) {}
    // Both values present and neither masked.
    virtual int compareValues(const QVariant &a, const QVariant &b) const;
    // The grid's own column of `column`'s key (the last of that key), for a popup that edits
    // a cell; null when the grid no longer has it.
    static std::shared_ptr<LatticeColumn> originalColumn(const LatticeGridStateManager &stateManager,
                                                         const LatticeColumn &column);

private:
    LatticeColumnKind m_kind;
};

class LatticeColumnTypeText : public LatticeColumnType {
public:
    LatticeColumnTypeText() : LatticeColumnType(LatticeColumnKind::text) {}
    QVariant makeCompareValue(const QVariant &value) const override;
    int decimalLen() const override { return m_decimalLen; }
    void setDecimalLen(int len) override { m_decimalLen = len; }

private:
    int m_decimalLen = 0;
};

class LatticeColumnTypeInt : public LatticeColumnType {
public:
    explicit LatticeColumnTypeInt(bool showZero) : LatticeColumnType(LatticeColumnKind::integer), showZero(showZero) {}
    bool showZero;
    QVariant defaultValue() const override { return qint64(0); }
    QVariant makeCompareValue(const QVariant &value) const override;
    bool hasFormat() const override { return true; }
    QString applyFormat(const QVariant &value) const override { return toStr(value); }
    std::optional<QString> format() const override { return QString(); }
    // A text stays as it is; a number without decimals, 0 as empty text unless showZero.
    QString toStr(const QVariant &value) const;
    // The text the cell editor opens with: no group marks, which the editor's filter refuses.
    QString editText(const QVariant &value) const;

protected:
    int compareValues(const QVariant &a, const QVariant &b) const override;
};

class LatticeColumnTypeDouble : public LatticeColumnType {
public:
    explicit LatticeColumnTypeDouble(DoubleOptions o)
        : LatticeColumnType(LatticeColumnKind::real), decimalPoint(o.decimalPoint), emptyZero(o.emptyZero),
          negative(o.negative), showSign(o.showSign) {}
    int decimalPoint;
    bool emptyZero;
    bool negative;
    bool showSign;
    QVariant defaultValue() const override { return 0.0; }
    QVariant makeCompareValue(const QVariant &value) const override;
    bool hasFormat() const override { return true; }
    QString applyFormat(const QVariant &value) const override { return toStr(value); }
    std::optional<QString> format() const override { return QString(); }
    int decimalLen() const override { return decimalPoint; }
    // The value read as a real (0 when it is no number) with decimalPoint decimals, "+" before
    // positive values with showSign, 0 as empty text with emptyZero; a masked amount stays.
    QString toStr(const QVariant &value) const;
    // The text the cell editor opens with: decimalPoint decimals, the firm's decimal mark, no
    // group marks and no "+", all of which the editor's filter refuses; 0 empty with emptyZero.
    QString editText(const QVariant &value) const;
    // The value as a real: a number as it is, a text in the service's "." form (0 when it is
    // none or masked).
    double toDouble(const QVariant &value) const;

protected:
    int compareValues(const QVariant &a, const QVariant &b) const override;
};

class LatticeColumnTypeCalc : public LatticeColumnType {
public:
    explicit LatticeColumnTypeCalc(int decimalPoint) : LatticeColumnType(LatticeColumnKind::calc), m_decimalPoint(decimalPoint) {}
    QVariant makeCompareValue(const QVariant &value) const override;
    bool hasFormat() const override { return true; }
    QString applyFormat(const QVariant &value) const override;
    std::optional<QString> format() const override { return QString(); }
    int decimalLen() const override { return m_decimalPoint; }
    void setDecimalLen(int len) override { m_decimalPoint = len; }

protected:
    int compareValues(const QVariant &a, const QVariant &b) const override;

private:
    int m_decimalPoint;
};

class LatticeColumnTypeCustom : public LatticeColumnType {
public:
    LatticeColumnTypeCustom() : LatticeColumnType(LatticeColumnKind::custom) {}
    QVariant makeCompareValue(const QVariant &value) const override;
    bool hasFormat() const override { return true; }
    QString applyFormat(const QVariant &value) const override;
    std::optional<QString> format() const override { return QString(); }
    int decimalLen() const override { return m_decimalLen; }
    void setDecimalLen(int len) override { m_decimalLen = len; }

protected:
    int compareValues(const QVariant &a, const QVariant &b) const override;

private:
    int m_decimalLen = 2;
};

// Date, time and date-time kinds: the format is the firm's when the column is made.
class LatticeColumnTypeDate : public LatticeColumnType {
public:
    LatticeColumnTypeDate(LatticeColumnKind kind, QString format);
    QVariant defaultValue() const override;
    QVariant makeCompareValue(const QVariant &value) const override;
    bool hasFormat() const override { return true; }
    QString applyFormat(const QVariant &value) const override;
    std::optional<QString> format() const override { return m_format; }
    // The value's text read as a date (date-time) first in ISO form, then in the format;
    // an invalid QDateTime when it does not parse.
    QDateTime parse(const QVariant &value) const;
    QString formatDate(const QDateTime &dt) const;
    // The date button of a date cell: the cell becomes current and editing, the calendar
    // opens on its date (today when it has none); a picked day is written in the format,
    // reported as submitted and the current cell moves right. A dismissed calendar changes
    // nothing. Returns at once; the calendar is the screen layer's (LatticeDatePicker).
    void popDateDialog(LatticeCell *cell, const LatticeColumn &column, QObject *context,
                       LatticeGridStateManager &stateManager) const;

protected:
    int compareValues(const QVariant &a, const QVariant &b) const override;

private:
    QString m_format;
    // Dates repeat over rows: each distinct text is read and written once (bounded).
    mutable QHash<QString, QString> m_formatted;
};

class LatticeColumnTypeSelect : public LatticeColumnType {
public:
    explicit LatticeColumnTypeSelect(std::optional<QString> filterKey)
        : LatticeColumnType(LatticeColumnKind::select), filterKey(std::move(filterKey)) {}
    // Key of the pick list's item maps matched against the cell text.
    std::optional<QString> filterKey;
    // The pick list of a select cell, when the grid has its list loader: the cell becomes
    // current, the items load and show under the cell; a chosen item is submitted and editing
    // ends. Returns at once; the list is the screen layer's (LatticeSelectPopup).
    void popSelectList(LatticeCell *cell, const LatticeColumn &column, QObject *context,
                       LatticeGridStateManager &stateManager, double horzPadding = 0) const;
    QVariant defaultValue() const override { return {}; }
    QVariant makeCompareValue(const QVariant &value) const override;
};

class LatticeColumnTypeImage : public LatticeColumnType {
public:
    LatticeColumnTypeImage() : LatticeColumnType(LatticeColumnKind::image) {}
};

class LatticeColumnTypeDynamic : public LatticeColumnType {
public:
    LatticeColumnTypeDynamic() : LatticeColumnType(LatticeColumnKind::dynamic) {}
    QVariant defaultValue() const override { return {}; }

protected:
    int compareValues(const QVariant &, const QVariant &) const override { return 0; }
};
