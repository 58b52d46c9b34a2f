#include "forms/base/excel_tp_form.h"

#include "forms/base/excel_goods_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "util/language.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

qint64 ExcelTpForm::moduleId(const QString &title) { return ExcelModel::isCustomerKind(title) ? 312 : 206; }

ExcelTpForm::ExcelTpForm(QString title, QWidget *parent) : QWidget(parent), m_title(std::move(title)) {
    setObjectName(QStringLiteral("ExcelTpForm"));
    const QString kind = tt(m_title);
    auto *lay = new QVBoxLayout(this);
    ModuleTitleBarParams bar;
    bar.moduleId = moduleId(m_title);
    lay->addWidget(new ModuleTitleBar(bar));
    const QString t = m_title;
    auto *cards = new QHBoxLayout;
    cards->addWidget(excelimport::stepCard(
                         1, tt(QStringLiteral("点击下部按钮，下载系统默认的excel模板文件，用电脑excel相关文件编辑器打开")),
                         excelimport::stepButton(ttArgs(QStringLiteral("下载%s的excel模板文件"), {kind}),
                                                 [t] { ExcelModel::shareExcelTp(t); }, QStringLiteral("downloadButton"))),
                     1);
    cards->addWidget(excelimport::stepCard(
                         2, ttArgs(QStringLiteral("在刚打开的excel文件中，按照行列格式要求，批量粘贴或录入%s资料后保存"), {kind}),
                         excelimport::sheetPicture()),
                     1);
    cards->addWidget(excelimport::stepCard(
                         3, ttArgs(QStringLiteral("点击下部按钮，将保存的文件上传到系统，系统自动解析并批量生成%s资料"), {kind}),
                         excelimport::stepTaskButton(ttArgs(QStringLiteral("上传带%s的excel文件"), {kind}), [t] { return upload(t); },
                                                 QStringLiteral("uploadButton"))),
                     1);
    lay->addLayout(cards, 1);
}

QCoro::Task<void> ExcelTpForm::upload(QString title) {
    const std::optional<ExcelImportAnswer> answer = co_await ExcelModel::uploadExcelTp(title);
    if (!answer)
        co_return;
    const QString kind = tt(title);
    QStringList texts{ttArgs(QStringLiteral("已完成导入，%s。请到 %s 模块中查看导入数据"), {answer->message, kind})};
    QList<excelimport::AnswerButton> buttons;
    if (answer->code < 1) {
        const RouteName &form = ExcelModel::isCustomerKind(title) ? route::CustomerListForm : route::SupplierListForm;
        buttons << excelimport::AnswerButton{tt(QStringLiteral("返回")), {}, true};
        buttons << excelimport::AnswerButton{ttArgs(QStringLiteral("进入%s资料"), {kind}),
                                             [&form] { FormRoutes::newTab(FormRouteList::buildForm(form), form); }, true};
    } else {
        texts << ttArgs(QStringLiteral("有 %s 个往来单位导入失败，\n系统已为你生成了excel文件及失败原因，可下载查看，修改后，重新导入."),
                        {QString::number(answer->code)});
        const QString data = answer->data;
        buttons << excelimport::AnswerButton{tt(QStringLiteral("查看未导入往来单位列表")),
                                             [data, kind] { ExcelModel::saveNotImported(data, ttArgs(QStringLiteral("未导入%s列表"), {kind})); },
                                             false};
    }
    co_await excelimport::showAnswer(kind + QLatin1Char(' ') + tt(QStringLiteral("导入")), texts, buttons, true);
}

#include "moc_excel_tp_form.cpp"
