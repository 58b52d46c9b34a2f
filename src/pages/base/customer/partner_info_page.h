#pragma once
// What the customer and the supplier record pages share: the fields both have, the phone's call
// button, the label row with its chips and the label picker, the trade statement, the reload
// of the record's parts, the continue mode after a new record's save and the question before
// a new record's input is left.
#include "entity/base/customer_entity.h"
#include "util/toast.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// What a caller may give a partner's page (all optional).
template <typename Record> struct PartnerPageArgs {
    std::optional<Record> record; // none: a new partner
    bool continueAllowed = false; // a new partner may be followed by the next one
    std::optional<QString> nameAfterLoad;
    std::optional<CustomerLabelData> label; // a new partner starts with this label
    std::optional<QString> phone;
    std::optional<QString> nameBeforeLoad;
};

class PartnerInfoPage : public InfoPageState {
    Q_OBJECT
public:
    ~PartnerInfoPage() override;

    bool loaded() const { return m_loaded; }
    bool continueMode() const { return m_continue; }
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *telCtrl() const { return m_tel; }
    TextEditingController *emailCtrl() const { return m_email; }
    TextEditingController *iniDebtCtrl() const { return m_iniDebt; }
    TextEditingController *commentCtrl() const { return m_comment; }

    virtual QCoro::Task<void> selectLabel() = 0;
    bool call();

protected:
    PartnerInfoPage(std::optional<qint64> id, QWidget *parent);

    // The fields into the model and back.
    virtual void pullFields() = 0;
    virtual void pushFields() = 0;
    // The model emptied for the next new record.
    virtual void resetForNext() = 0;
    // What the page closes with when left: the last saved record, if any.
    virtual QVariant savedResult() const = 0;

    // A new record's start values from the caller.
    template <typename Args, typename Model>
    static void applyStartArgs(const Args &args, Model &model);
    // The record's own fields at once, then the parts of it a save sends: the parts that
    // failed, none when the ticket went stale meanwhile.
    template <typename Args, typename Model>
    QCoro::Task<std::optional<QStringList>> loadRecord(ScreenWork::Ticket ticket, Args args, std::shared_ptr<Model> model);
    // Shown loaded: the failed parts named, and a new record's name focused.
    void showLoaded(const QStringList &failed);

    static ItemEditor *fieldEditor(const QString &label, TextEditingController *ctrl, const char *name, int maxLength,
                                   ItemEditorParams p = {});
    // The phone's editor: a call button shows while a number is typed.
    ItemEditorParams telParams();
    // The label row and the chips of the labels below it; a tap anywhere picks them.
    QWidget *labelsArea(const QString &title, const QList<CustomerLabelData> &labels);
    void focusName();
    QCoro::Task<void> reloadExtras(std::function<QCoro::Task<QStringList>(qint64)> load);
    QCoro::Task<void> pickLabels(QString title, QList<CustomerLabelData> *labels);
    // The trade statement of the stored record (type: 1 a customer's, 0 a supplier's).
    QCoro::Task<void> showStatement(qint64 type);
    // After a new record's save, where the next may follow: true while the page stays (emptied
    // for the next record, or gone), false when it closes with the saved one.
    QCoro::Task<bool> keepForNext(bool allowed, QString question);
    // Asks first (asks) before the input is dropped.
    QCoro::Task<void> leave(bool asks);
    static void closeWith(const QVariant &result);

    std::optional<qint64> m_id;
    bool m_loaded = false;
    bool m_continue = false;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_tel = nullptr;
    TextEditingController *m_email = nullptr;
    TextEditingController *m_iniDebt = nullptr;
    TextEditingController *m_comment = nullptr;
};

template <typename Args, typename Model>
void PartnerInfoPage::applyStartArgs(const Args &args, Model &model) {
    if (!args.record && args.label)
        model.labels = {*args.label};
    if (args.phone)
        model.tel = *args.phone;
    if (args.nameBeforeLoad)
        model.name = *args.nameBeforeLoad;
}

template <typename Args, typename Model>
QCoro::Task<std::optional<QStringList>> PartnerInfoPage::loadRecord(ScreenWork::Ticket ticket, Args args,
                                                                    std::shared_ptr<Model> model) {
    pullFields();
    if (args.record) {
        model->fillFrom(*args.record);
        pushFields();
    }
    QStringList failed;
    if (args.record && args.record->id) {
        setPartsLoading();
        const std::optional<QStringList> answer = co_await ticket(model->loadExtras(*args.record->id));
        if (!answer)
            co_return std::nullopt;
        failed = *answer;
    }
    if (args.nameAfterLoad)
        m_name->setText(*args.nameAfterLoad);
    co_return std::optional<QStringList>(failed);
}

// A side's record page: its start values (Args) and its model (Model, holding the record and
// the parts a save sends). The shared fields go to the model and back here; a side adds its own.
template <typename Args, typename Model>
class PartnerPage : public PartnerInfoPage {
public:
    using Record = typename decltype(Args::record)::value_type;

    Model &model() { return *m_model; }

protected:
    PartnerPage(Args args, QWidget *parent)
        : PartnerInfoPage(args.record ? args.record->id : std::nullopt, parent), m_args(std::move(args)) {}

    void pullFields() override {
        m_model->name = m_name->text();
        m_model->tel = m_tel->text();
        m_model->email = m_email->text();
        m_model->iniDebt = m_iniDebt->text();
        m_model->comment = m_comment->text();
    }
    void pushFields() override {
        m_name->setText(m_model->name);
        m_tel->setText(m_model->tel);
        m_email->setText(m_model->email);
        m_iniDebt->setText(m_model->iniDebt);
        m_comment->setText(m_model->comment);
    }
    void resetForNext() override { m_model->resetForNext(); }
    QVariant savedResult() const override { return m_saved ? QVariant::fromValue(*m_saved) : QVariant(); }

    QCoro::Task<void> initData() override {
        applyStartArgs(m_args, *m_model);
        pushFields();
        auto task = this->loadData();
        co_await std::move(task);
    }
    // The record's own fields show at once; a save waits for the parts it sends.
    QCoro::Task<void> loadData() override {
        const ScreenWork::Ticket self = work().latest(slot::load);
        if (const std::optional<QStringList> failed = co_await loadRecord(self, m_args, m_model))
            showLoaded(*failed);
    }
    QCoro::Task<void> reloadParts() override {
        const std::shared_ptr<Model> model = m_model;
        return reloadExtras([model](qint64 id) { return model->loadExtras(id); });
    }

    // The save: refused without a name; once stored, the side's own step (saved), then the next
    // record may follow or the page closes with the saved one.
    QCoro::Task<void> saveRecord(QCoro::Task<std::optional<Record>> (Model::*save)(std::optional<qint64>),
                                 QString nameMissing, QString nextQuestion,
                                 std::function<void(const Record &)> saved) {
        pullFields();
        if (m_model->name.trimmed().isEmpty()) {
            Toast::show(nameMissing);
            co_return;
        }
        const ScreenWork::Ticket self = work().alive();
        const std::shared_ptr<Model> model = m_model;
        auto task = ((*model).*save)(m_id);
        const std::optional<Record> answer = co_await self(std::move(task));
        if (!answer)
            co_return;
        const Record record = *answer;
        m_saved = record;
        saved(record);
        if (!self)
            co_return;
        if (!co_await keepForNext(m_args.continueAllowed, std::move(nextQuestion)))
            closeWith(QVariant::fromValue(record));
    }

    Args m_args;
    // Shared with a load or save on its way, which may outlive the page.
    std::shared_ptr<Model> m_model = std::make_shared<Model>();
    std::optional<Record> m_saved; // the last saved, returned on leaving
};
