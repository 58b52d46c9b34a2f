// labels: gui integration
// The label screens against the stand-in: the template editor's property panel, the template
// picker's cards, its last template and its copy, and the desktop label form's counts, its
// question above 500 labels, its resolution boxes, its preview box and its print tips.
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/print/label_designer.h"
#include "model/print/label_painter.h"
#include "network/dio_utils.h"
#include "pages/print/label_select_template_widget.h"
#include "pages/print/label_template_page.h"
#include "pages/print/print_label_form.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_label_routes.h"
#include "standin_store.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/slider_bar.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace tst_label_pages {

using Json = nlohmann::ordered_json;

namespace {
template <class Page> Page *openedLabelPage() {
    for (WindowFrame *w : FormRoutes::windows())
        if (auto *p = qobject_cast<Page *>(w->page()))
            return p;
    for (DialogRoute *r : DialogRoute::stack())
        if (auto *p = r->findChild<Page *>())
            return p;
    return nullptr;
}

void closeLabelWindows() {
    for (int i = 0; i < 8 && !DialogRoute::stack().isEmpty(); ++i) {
        DialogRoute::stack().last()->pop();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }
}

void clickLabel(QWidget *w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

LabelTemplateDataFields labelElement(const QString &type, qint64 x, double width) {
    LabelTemplateDataFields f;
    f.type = type;
    f.x = x;
    f.y = 2;
    f.width = width;
    f.height = type == QStringLiteral("barcode") ? 10 : 1;
    f.value = type == QStringLiteral("text") ? QStringLiteral("促销") : QString();
    return f;
}

LabelGoods labelEntry(qint64 id, double qty) {
    LabelGoods g;
    g.id = id;
    g.name = QStringLiteral("衬衫");
    g.code = QStringLiteral("CS01");
    g.barcode = QStringLiteral("6901234567892");
    g.qty = qty;
    return g;
}
} // namespace

class TstLabelPages : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    LabelTemplateData m_tmpl;

    standin::Server &server() { return m_standin->server(); }
    void seed(int count) {
        server().store().collection(standin::kLabelTemplateStore).rows.clear();
        for (int i = 0; i < count; ++i)
            standin::seedLabelTemplate(server(), QStringLiteral("标签%1").arg(i + 1));
    }
    // The editor on m_tmpl with the element at `index` selected.
    LabelTemplatePage *editorWith(const LabelTemplateDataFields &element) {
        m_tmpl = LabelTemplateData{};
        m_tmpl.width = 40;
        m_tmpl.height = 30;
        m_tmpl.gap = 2;
        m_tmpl.fields = {element};
        auto *page = new LabelTemplatePage(&m_tmpl, labelEntry(1, 1));
        Routes::inst().to(page);
        [&] { QTRY_VERIFY(page->isVisible()); }();
        page->setFormSize(800, 600);
        testenv::wait(page->tapElement(0));
        return page;
    }
    template <class W = ExIconButton> W *panelControl(LabelTemplatePage *page, const QString &name) {
        return page->propertyPanel() ? page->propertyPanel()->findChild<W *>(name) : nullptr;
    }
    PrintLabelForm *openForm(QList<LabelGoods> *entries) {
        ToOptions max;
        max.maxWindow = true;
        Routes::inst().to(new PrintLabelForm(entries), max);
        PrintLabelForm *form = nullptr;
        [&] { QTRY_VERIFY((form = openedLabelPage<PrintLabelForm>())); }();
        if (form)
            [&] { QTRY_VERIFY_WITH_TIMEOUT(form->currentTemplate() && form->labelCount() > 0, 10000); }();
        return form;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1300, 900));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installLabelRoutes(server());
        standin::installGoodsRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"),
                            [](const standin::Request &, standin::Server &) {
                                return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
                            });
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
    }
    void cleanupTestCase() {
        closeLabelWindows();
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 8;
        record.tradeId = 1;
        record.modifyTemplate = true;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        server().clearRequests();
        SpUtil::remove(QString::fromLatin1(PrintLabelModel::kTemplateIdPref));
        SpUtil::remove(QStringLiteral("labelPrintDPI"));
        SpUtil::remove(QStringLiteral("expandLabelQty"));
        m_dialogs.reset();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() { closeLabelWindows(); }

    // ---- the property panel

    // A text's magnification typed into its box under a comma-decimal firm: read in the firm's
    // notation ("." typed by habit is the decimal mark), taken between 0.5 and 3.0, else the
    // element keeps its value.
    void magnificationTypedInTheFirmsNotation_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("style 3, across") << 3 << "magWidth" << "2,5" << 2.5 << 1.0;
        QTest::newRow("style 4, down, point by habit") << 4 << "magHeight" << "1.5" << 1.0 << 1.5;
        QTest::newRow("style 3, above 3,0") << 3 << "magWidth" << "3,5" << 1.0 << 1.0;
        QTest::newRow("style 4, below 0,5") << 4 << "magHeight" << "0,4" << 1.0 << 1.0;
    }
    void magnificationTypedInTheFirmsNotation() {
        QFETCH(int, style);
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(double, width);
        QFETCH(double, height);
        firmFormat().currencyStyle = style;
        Currency::init();
        const auto plain = qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
            closeLabelWindows();
        });
        LabelTemplatePage *page = editorWith(labelElement(QStringLiteral("text"), 2, 1));
        auto *slider = panelControl<SliderBarVert>(page, box);
        QVERIFY(slider);
        clickLabel(slider->valueButton());
        QLineEdit *edit = nullptr;
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")) &&
                    (edit = DialogRoute::top()->findChild<QLineEdit *>()));
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!DialogRoute::top() || !DialogRoute::top()->findChild<QWidget *>(QStringLiteral("inputDialog")));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QTRY_COMPARE(m_tmpl.fields[0].width, width);
        QTRY_COMPARE(m_tmpl.fields[0].height, height);
        slider = panelControl<SliderBarVert>(page, box);
        QVERIFY(slider);
        QCOMPARE(slider->valueText(), numToStr(box == QLatin1String("magWidth") ? width : height, {.len = 1}));
    }

    void textPositionButtons() {
        LabelTemplatePage *page = editorWith(labelElement(QStringLiteral("text"), 12, 1));
        QVERIFY(page->propertyPanel());
        clickLabel(panelControl(page, QStringLiteral("fullWidth")));
        QCOMPARE(m_tmpl.fields[0].spaceBetween, 1);
        QCOMPARE(m_tmpl.fields[0].x, 0);
        clickLabel(panelControl(page, QStringLiteral("ownPlace")));
        QCOMPARE(m_tmpl.fields[0].spaceBetween, 0);
        QCOMPARE(m_tmpl.fields[0].x, 0);
        // Wrap goes back on a second press; bold toggles.
        clickLabel(panelControl(page, QStringLiteral("wrap")));
        QCOMPARE(m_tmpl.fields[0].wrap, 1);
        clickLabel(panelControl(page, QStringLiteral("wrap")));
        QCOMPARE(m_tmpl.fields[0].wrap, 0);
        clickLabel(panelControl(page, QStringLiteral("bold")));
        QCOMPARE(m_tmpl.fields[0].bold, 1);
        clickLabel(panelControl(page, QStringLiteral("bold")));
        QCOMPARE(m_tmpl.fields[0].bold, 0);
    }

    void barcodeWithoutSymbologyAndWidth() {
        LabelTemplatePage *page = editorWith(labeldesign::barcodeElement(QStringLiteral("barcode"), std::nullopt));
        auto *kind = panelControl(page, QStringLiteral("symbologyRow"));
        QVERIFY(kind);
        QCOMPARE(kind->params().text.value_or(QString()), QStringLiteral("请选择"));
        auto *width = panelControl<SliderBar>(page, QStringLiteral("barcodeWidth"));
        QVERIFY(width);
        QCOMPARE(width->sliderValue(), 28.0);
        QCOMPARE(m_tmpl.fields[0].width, 0.0);
        width->sliderChanged(40);
        QCOMPARE(m_tmpl.fields[0].width, 40.0);
    }

    void pictureRowsAndClampedSlider() {
        // The goods photo cannot be replaced; a picture wider than the label opens clamped and
        // keeps its width until the slider moves.
        LabelFieldData photo;
        photo.title = QStringLiteral("商品图片");
        photo.entity = QStringLiteral("photo");
        photo.exValue = QStringLiteral("photo");
        LabelTemplatePage *page = editorWith(labeldesign::elementOfChoice(photo, nullptr, std::nullopt));
        QVERIFY(!panelControl(page, QStringLiteral("uploadPicture")));
        closeLabelWindows();
        LabelTemplateDataFields wide = labelElement(QStringLiteral("image"), 2, 60);
        page = editorWith(wide);
        QVERIFY(panelControl(page, QStringLiteral("uploadPicture")));
        auto *size = panelControl<SliderBar>(page, QStringLiteral("pictureSize"));
        QVERIFY(size);
        QCOMPARE(size->sliderValue(), 40.0);
        QCOMPARE(m_tmpl.fields[0].width, 60.0);
    }

    void dataFieldForText() {
        LabelTemplatePage *page = editorWith(labelElement(QStringLiteral("text"), 2, 1));
        clickLabel(panelControl(page, QStringLiteral("dataButton")));
        QPushButton *choice = nullptr;
        QTRY_VERIFY((choice = DialogRoute::top() ? DialogRoute::top()->findChild<QPushButton *>(QStringLiteral("panelChoice"))
                                                 : nullptr));
        const QString title = choice->text();
        clickLabel(choice);
        QTRY_COMPARE(m_tmpl.fields[0].type.value_or(QString()), QStringLiteral("field"));
        QCOMPARE(m_tmpl.fields[0].fieldTitle, title);
        QCOMPARE(m_tmpl.fields[0].value, QStringLiteral("促销"));
    }

    void sizeEntryRefusesBadInput_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("width");
        QTest::newRow("text") << QStringLiteral("abc") << qint64(40);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(40);
        QTest::newRow("negative") << QStringLiteral("-5") << qint64(40);
        QTest::newRow("whole") << QStringLiteral("60") << qint64(60);
    }
    void sizeEntryRefusesBadInput() {
        QFETCH(QString, typed);
        QFETCH(qint64, width);
        LabelTemplatePage *page = editorWith(labelElement(QStringLiteral("text"), 2, 1));
        m_dialogs->inputAnswers << typed;
        testenv::wait(page->editWidth());
        QCOMPARE(m_tmpl.width, width);
        QVERIFY(page->scale() > 0);
    }

    // ---- the picker

    void pickerCardScale() {
        seed(1);
        auto *page = new LabelSelectTemplateWidget(labelEntry(1, 1));
        Routes::inst().to(page);
        QTRY_VERIFY(page->loaded());
        page->setBodyWidth(630);
        QCOMPARE(page->cardScale(page->templates().first()), 7.5);
        QCOMPARE(page->cards().size(), 1);
        QCOMPARE(page->cards().first()->cardSize(), QSize(300, 225));
    }

    void lastTemplateIsKept() {
        seed(1);
        auto *page = new LabelSelectTemplateWidget(labelEntry(1, 1));
        Routes::inst().to(page);
        QTRY_VERIFY(page->loaded());
        m_dialogs->confirmAnswers << true;
        testenv::wait(page->deleteTemplate(0));
        QVERIFY(m_dialogs->confirms.isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("other/template/label/list")).size() == 1);
        QCOMPARE(page->templates().size(), 1);
    }

    void copyAsksAndReloads() {
        seed(2);
        auto *page = new LabelSelectTemplateWidget(labelEntry(1, 1));
        Routes::inst().to(page);
        QTRY_VERIFY(page->loaded());
        QCOMPARE(page->templates().size(), 2);
        m_dialogs->confirmAnswers << true;
        testenv::wait(page->copyTemplate(1));
        QCOMPARE(m_dialogs->confirms, QStringList{QStringLiteral("确认复制标签2模板及内容到一个新模板吗？")});
        QCOMPARE(server().requestsTo(QStringLiteral("other/template/label/copy")).size(), 1);
        QCOMPARE(page->templates().size(), 3);
        // Declining asks and sends nothing.
        testenv::wait(page->copyTemplate(0));
        QCOMPARE(server().requestsTo(QStringLiteral("other/template/label/copy")).size(), 1);
    }

    // ---- the desktop form

    void formCounts() {
        seed(1);
        QList<LabelGoods> entries{labelEntry(1, 2.3), labelEntry(2, 1)};
        PrintLabelForm *form = openForm(&entries);
        QVERIFY(form);
        QCOMPARE(form->labelCount(), 4.0);
        QCOMPARE(form->cardCount(), 4);
        QCOMPARE(form->goodsStyles(), 2);
        testenv::wait(form->setExpand(false));
        QCOMPARE(form->labelCount(), 2.0);
        QCOMPARE(form->cardCount(), 2);
        QCOMPARE(SpUtil::getBool(QStringLiteral("expandLabelQty"), true), false);
        // A quantity of 0 counts 1 with expansion off and shows no card.
        entries[1].qty = 0;
        form->_refreshGoodsQty();
        form->rebuildPreview();
        QCOMPARE(form->labelCount(), 2.0);
        QCOMPARE(form->cardCount(), 1);
    }

    void formAsksAbove500_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<int>("asked");
        QTest::newRow("501") << 501.0 << 1;
        QTest::newRow("500") << 500.0 << 0;
    }
    void formAsksAbove500() {
        QFETCH(double, qty);
        QFETCH(int, asked);
        seed(1);
        SpUtil::putBool(QStringLiteral("expandLabelQty"), false);
        QList<LabelGoods> entries{labelEntry(1, qty)};
        PrintLabelForm *form = openForm(&entries);
        QVERIFY(form);
        QCOMPARE(form->cardCount(), 1);
        testenv::wait(form->setExpand(true));
        QCOMPARE(int(m_dialogs->confirms.size()), asked);
        // Refused: the counts take the new state, the preview keeps its cards.
        QCOMPARE(form->labelCount(), qty);
        QCOMPARE(form->cardCount(), asked ? 1 : int(qty));
    }

    void formOfAGoodsRecord() {
        seed(1);
        server().store().collection(QStringLiteral("goods_info")).rows
            << Json{{"id", 501},        {"name", "衬衫"},          {"code", "CS01"},     {"barcode", "6901234567892"},
                    {"unit_name", "件"}, {"comment", ""},           {"color", Json::array()}, {"color_count", 0},
                    {"size", Json::array({{{"id", 1}, {"name", "S"}}, {{"id", 2}, {"name", "M"}}})},
                    {"size_count", 2},  {"spec", Json::array({{{"id", 11}, {"name", "件"}, {"unit_rate", 1}}})},
                    {"spec_count", 1},  {"attr", Json::array()},   {"price", Json::array()}};
        ToOptions max;
        max.maxWindow = true;
        if (!Routes::routesList.contains(QStringLiteral("/PrintLabelForm")))
            Routes::routesList = FormRouteList::pageRoutes();
        std::unique_ptr<QWidget> none(FormRouteList::buildForm(route::PrintLabelForm, Json::object()));
        QVERIFY(!none->inherits("PrintLabelForm"));
        QWidget *built = FormRouteList::buildForm(route::PrintLabelForm, Json{{"goodsId", 501}});
        QVERIFY2(built->inherits("PrintLabelForm"), built->metaObject()->className());
        Routes::inst().to(built, max);
        PrintLabelForm *form = nullptr;
        QTRY_VERIFY((form = openedLabelPage<PrintLabelForm>()));
        // One entry per size, one label each, held by the form.
        QTRY_VERIFY_WITH_TIMEOUT(form->currentTemplate() && form->labelCount() == 2, 10000);
        QCOMPARE(form->goodsStyles(), 1);
    }

    // The opening template load answers late and the user picks another template in the
    // picker meanwhile: once the late answer is in, the form keeps the pick (its cards' size,
    // its elements on every entry, its id stored for the next opening).
    void formPickDuringTheOpeningLoadWins() {
        seed(1);
        const qint64 second = standin::seedLabelTemplate(server(), QStringLiteral("标签B"));
        Json &picked = server().store().collection(standin::kLabelTemplateStore).rows.last();
        picked["width"] = 60;
        picked["height"] = 40;
        picked["fields"].erase(1); // no barcode: two elements
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("other/template/label/list"), .delayMs = 400});
        const auto cleared = qScopeGuard([this] { server().clearFaults(); });
        QList<LabelGoods> entries{labelEntry(1, 1), labelEntry(2, 1)};
        ToOptions max;
        max.maxWindow = true;
        Routes::inst().to(new PrintLabelForm(&entries), max);
        PrintLabelForm *form = nullptr;
        QTRY_VERIFY((form = openedLabelPage<PrintLabelForm>()));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/template/label/list")).size(), qsizetype(1));
        clickLabel(form->templateRow());
        LabelSelectTemplateWidget *picker = nullptr;
        QTRY_VERIFY((picker = openedLabelPage<LabelSelectTemplateWidget>()));
        QTRY_COMPARE(picker->cards().size(), qsizetype(2));
        clickLabel(picker->cards().at(1));
        QTRY_VERIFY(form->currentTemplate() && form->currentTemplate()->id == second);
        QTRY_COMPARE(server().heldAnswers(), 0);
        QTest::qWait(200); // the late answer reaches the form
        QCOMPARE(form->currentTemplate()->id, std::optional<qint64>(second));
        QCOMPARE(form->templateSizeText(), QStringLiteral("宽 60mm 高 40mm"));
        QCOMPARE(form->cardCount(), 2);
        for (const LabelPreviewCard &c : form->preview().cards)
            QCOMPARE(c.labelSize, labelpaint::cardPixels(60, 40, form->mmDots()));
        for (const LabelGoods &g : std::as_const(entries))
            QCOMPARE(g.labelFields.size(), qsizetype(2));
        QCOMPARE(SpUtil::getInt(QString::fromLatin1(PrintLabelModel::kTemplateIdPref)), std::optional<qint64>(second));
    }

    void formResolution() {
        seed(1);
        SpUtil::putInt(QStringLiteral("labelPrintDPI"), 250);
        QList<LabelGoods> entries{labelEntry(1, 1)};
        PrintLabelForm *form = openForm(&entries);
        QVERIFY(form);
        QVERIFY(!form->dpiBox(203)->isChecked());
        QVERIFY(!form->dpiBox(300)->isChecked());
        QCOMPARE(form->mmDots(), 250 / 25.4);
        clickLabel(form->dpiBox(203));
        QVERIFY(form->dpiBox(203)->isChecked());
        QCOMPARE(SpUtil::getInt(QStringLiteral("labelPrintDPI")).value_or(0), 203);
        // 40 × 30 with a 2 mm gap.
        QVERIFY(qAbs(form->previewBoxWidth() - 339.69) < 0.01);
        QVERIFY(qAbs(form->previewItemHeight() - 255.75) < 0.01);
        QCOMPARE(form->preview().cards.first().labelSize, QSizeF(320, 240));
    }

    void formPrintShowsTips() {
        seed(1);
        QList<LabelGoods> entries{labelEntry(1, 1)};
        PrintLabelForm *form = openForm(&entries);
        QVERIFY(form);
        clickLabel(form->printButton());
        QTRY_COMPARE(m_dialogs->tips, QStringList{QStringLiteral("请使用本软件的windows版打印标签，其他暂不支持！")});
        QCOMPARE(form->printButton()->toolTip(), QStringLiteral("按选择的打印机及纸张立即打印"));
    }

    void formEditNeedsRight() {
        seed(1);
        FirmData record = Firm::data;
        record.modifyTemplate = false;
        Firm::data = record;
        QList<LabelGoods> entries{labelEntry(1, 1)};
        PrintLabelForm *form = openForm(&entries);
        QVERIFY(form);
        testenv::wait(form->editTemplate());
        QCOMPARE(m_dialogs->currentText(), QStringLiteral("你没有权限修改打印模板"));
        QVERIFY(!openedLabelPage<LabelTemplatePage>());
    }
};

ERP_WIDGET_TEST_MAIN(TstLabelPages)

#include "tst_label_pages.moc"

} // namespace tst_label_pages
