#include "pages/base/contact_record_page.h"

#include "pages/base/record_rows.h"
#include "util/language.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/tovana/status_bar.h"

#include <QVBoxLayout>

ContactRecordPage::ContactRecordPage(const QString &name, const QString &tel, bool enabled, QWidget *parent)
    : InfoPageState(parent), m_enabled(enabled) {
    m_name = new TextEditingController(name, this);
    m_tel = new TextEditingController(tel, this);
}

ContactRecordPage::~ContactRecordPage() = default;

QWidget *ContactRecordPage::contactBody(const QList<EditorRow> &rows) {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    col->addWidget(RecordRows::divider(tt(QStringLiteral("基本信息"))));
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, -1);
    for (const EditorRow &r : rows) {
        ItemEditorParams p;
        p.maxLines = 1;
        p.autofocus = r.autofocus;
        fc->addWidget(RecordRows::editor(r.label, r.ctrl, r.name, p));
    }
    fc->addWidget(RecordRows::statusRow(m_enabled, [this](bool on) { m_enabled = on; }));
    col->addWidget(RecordRows::card(fields));
    col->addStretch(1);
    return body;
}
