#pragma once
// Filter kinds of the grid's filter rows. There is one: contains.
#include <QMetaType>
#include <QString>
#include <memory>

class LatticeColumn;

// The display names of the eight filter kinds, process wide; the grid configuration sets
// them from its texts.
struct LatticeFilterTypeNames {
    static QString contains, equals, startsWith, endsWith, greaterThan, greaterThanOrEqualTo, lessThan,
        lessThanOrEqualTo;
};

class LatticeFilterType {
public:
    virtual ~LatticeFilterType() = default;
    virtual QString title() const = 0;
    virtual bool compare(const QString &base, const QString &search, const LatticeColumn *column) const = 0;
};
using LatticeFilterTypePtr = std::shared_ptr<const LatticeFilterType>;
Q_DECLARE_METATYPE(LatticeFilterTypePtr)

class LatticeFilterTypeContains : public LatticeFilterType {
public:
    static LatticeFilterTypePtr instance();
    QString title() const override { return LatticeFilterTypeNames::contains; }
    // The search text, every character taken literally, occurs in the base, ignoring case.
    bool compare(const QString &base, const QString &search, const LatticeColumn *column) const override;
};
