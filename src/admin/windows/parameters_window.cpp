/*
 * Builds the parameter-settings window over three tabs: twelve switch boxes with the company name;
 * twelve goods and customer captions; eighteen voucher captions and prefixes with the goods-code
 * digits and the default quantity. Every widget is tied to one entry of parameterDefs() by a fixed
 * offset, so load reads each key with a default for that widget and save writes the same keys back
 * in parameterDefs() order. The constructor builds the pages and then calls load, which logs the
 * visit on success. save checks the two number boxes, stores every value, updates the caption
 * through the shell, logs the save and asks the shell to close the main window.
 */
#include "admin/windows/parameters_window.h"

#include "admin/parameter_checks.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/numbers.h"
#include "common/operation_log.h"
#include "common/parameters.h"
#include "common/windows/prompt.h"
#include "common/windows/shell.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {
// Positions in parameterDefs(): the switches, the goods and customer captions, the voucher
// captions and prefixes, then text30, text4, text31.
constexpr int kSwitches = 0;
// The switches take entries 0 to 11, the master captions 12 to 23 and the voucher captions and
// prefixes 24 to 41, so the loops below rely on the counts 12, 12 and 18; the three single entries
// follow at 42, 43 and 44.
constexpr int kMasterCaptions = 12;
constexpr int kVoucherCaptions = 24;
constexpr int kGoodsCodeDigits = 42;
constexpr int kCompanyName = 43;
constexpr int kDefaultQuantity = 44;

// Goes through at(), so each offset is range-checked against parameterDefs() rather than read past
// its end.
const ParameterDef& def(int index) { return parameterDefs().at(size_t(index)); }

// Every text box on the three pages gets the same minimum width of 160.
QLineEdit* newBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMinimumWidth(160);
    return box;
}

// An empty name leaves the object name unset; this is used for the labels that no code looks up by
// name.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A page whose content sits at its top left and does not stretch over the whole window.
QWidget* newPage(QTabWidget* tabs, const QString& caption, QLayout* content)
{
    auto* page = new QWidget(tabs);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 20, 24, 20);
    auto* row = new QHBoxLayout;
    row->addLayout(content);
    row->addStretch();
    outer->addLayout(row);
    outer->addStretch();
    tabs->addTab(page, caption);
    return page;
}
} // namespace

Fsyssel::Fsyssel(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fsyssel"));
    setWindowTitle(QStringLiteral("参数设置"));

    auto* title = new QLabel(QStringLiteral("参数设置"), this);
    QFont tf = title->font();
    // The title's point size is doubled from the window's default font.
    tf.setPointSizeF(tf.pointSizeF() * 2);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // 系统参数: the twelve switches in three columns, then the company name.
    auto* system = new QGridLayout;
    system->setHorizontalSpacing(40);
    system->setVerticalSpacing(14);
    // i / 3 and i % 3 lay the twelve boxes out as four rows of three; for example, i = 7 lands in
    // row 2, column 1.
    for (int i = 0; i < 12; ++i) {
        Check1[i] = new QCheckBox(def(kSwitches + i).caption, this);
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        system->addWidget(Check1[i], i / 3, i % 3);
    }
    Text4 = newBox(this, QStringLiteral("Text4"));
    auto* company = new QHBoxLayout;
    company->setSpacing(12);
    company->addWidget(newLabel(this, QString(), def(kCompanyName).caption));
    company->addWidget(Text4, 1);
    // Row 4 comes right below the four switch rows and spans the first two columns.
    system->addLayout(company, 4, 0, 1, 2);
    system->setRowMinimumHeight(4, 40);
    newPage(SSTab1, QStringLiteral("系统参数"), system);

    // 基本档案: goods captions on the left, customer captions on the right.
    auto* masters = new QGridLayout;
    masters->setHorizontalSpacing(12);
    masters->setVerticalSpacing(10);
    masters->setColumnMinimumWidth(2, 40);
    // Entries 0 to 5 go to columns 0 and 1 and entries 6 to 11 to columns 3 and 4, with column 2
    // as a 40-pixel gap; for example, i = 8 lands in row 2 with its label in column 3.
    for (int i = 0; i < 12; ++i) {
        Label1[i] = newLabel(this, QStringLiteral("Label1(%1)").arg(i), def(kMasterCaptions + i).caption);
        Text1[i] = newBox(this, QStringLiteral("Text1(%1)").arg(i));
        const int col = i < 6 ? 0 : 3;
        masters->addWidget(Label1[i], i % 6, col, Qt::AlignRight);
        masters->addWidget(Text1[i], i % 6, col + 1);
    }
    newPage(SSTab1, QStringLiteral("基本档案"), masters);

    // 业务操作: one column per voucher kind (four captions, then its two prefixes), then the
    // two numbers.
    auto* vouchers = new QGridLayout;
    vouchers->setHorizontalSpacing(12);
    vouchers->setVerticalSpacing(10);
    vouchers->setColumnMinimumWidth(2, 30);
    vouchers->setColumnMinimumWidth(5, 30);
    for (int i = 0; i < 18; ++i) {
        Label2[i] = newLabel(this, QStringLiteral("Label2(%1)").arg(i), def(kVoucherCaptions + i).caption);
        Text2[i] = newBox(this, QStringLiteral("Text2(%1)").arg(i));
        // The first twelve entries are three kinds of four captions in rows 0 to 3; the last six
        // are two prefixes per kind in rows 4 and 5. For example, i = 13 gives kind 0 and row 5,
        // and i = 15 gives kind 1 and row 5; columns kind * 3 and kind * 3 + 1 hold the label and
        // the box.
        const int kind = i < 12 ? i / 4 : (i - 12) / 2;
        const int row = i < 12 ? i % 4 : 4 + (i - 12) % 2;
        vouchers->addWidget(Label2[i], row, kind * 3, Qt::AlignRight);
        vouchers->addWidget(Text2[i], row, kind * 3 + 1);
    }
    // Row 6 stays empty as a 24-pixel gap above the number row 7.
    vouchers->setRowMinimumHeight(6, 24);
    // Text3[0] shows the goods-code digits and Text3[1] the default quantity, in columns 0 and 1
    // and columns 3 and 4 of row 7.
    const int numberDefs[2] = {kGoodsCodeDigits, kDefaultQuantity};
    for (int i = 0; i < 2; ++i) {
        Text3[i] = newBox(this, QStringLiteral("Text3(%1)").arg(i));
        vouchers->addWidget(newLabel(this, QString(), def(numberDefs[i]).caption), 7, i * 3, Qt::AlignRight);
        vouchers->addWidget(Text3[i], 7, i * 3 + 1);
    }
    newPage(SSTab1, QStringLiteral("业务操作"), vouchers);

    Command1 = makeNamedButton(this, QStringLiteral("确定"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("取消"), QStringLiteral("Command2"));

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、参数修改务必慎重."), QStringLiteral("3、基本档案、业务操作 用于自定义字段和其他设置.")});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1, 1);
    bottom->addStretch();
    bottom->addWidget(Command1, 0, Qt::AlignBottom);
    bottom->addWidget(Command2, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(bottom);

    connect(Command1, &QPushButton::clicked, this, &Fsyssel::save);
    connect(Command2, &QPushButton::clicked, this, &ChildWindow::closeWindow);

    load();
}

void Fsyssel::load()
{
    Frame1->setVisible(loginState().showTips());
    // Preset before the read so these values still show if the connection fails; a successful read
    // overwrites them.
    Text3[0]->setText(QStringLiteral("3"));
    Text3[1]->setText(QStringLiteral("1"));
    const bool loaded = withConnection(this, [&](Db& db) {
        // A missing row gives the key's default: the label's caption, one blank for a prefix,
        // 3, 1 and the company name.
        for (int i = 0; i < 12; ++i)
            Check1[i]->setChecked(numericValue(ReadParameter(db, def(kSwitches + i).key, QString())) == 1);
        for (int i = 0; i < 12; ++i)
            Text1[i]->setText(ReadParameter(db, def(kMasterCaptions + i).key, Label1[i]->text()));
        for (int i = 0; i < 18; ++i)
            Text2[i]->setText(ReadParameter(db, def(kVoucherCaptions + i).key,
                                            i < 12 ? Label2[i]->text() : def(kVoucherCaptions + i).defaultValue));
        Text3[0]->setText(ReadParameter(db, def(kGoodsCodeDigits).key, def(kGoodsCodeDigits).defaultValue));
        Text3[1]->setText(ReadParameter(db, def(kDefaultQuantity).key, def(kDefaultQuantity).defaultValue));
        Text4->setText(ReadParameter(db, def(kCompanyName).key, def(kCompanyName).defaultValue));
    });
    // Unit conversion is not offered: always shown off and saved off.
    Check1[1]->setChecked(false);
    Check1[1]->setEnabled(false);
    // The visit is logged only when the parameters were actually read.
    if (!loaded)
        return;
    WriteOperationLog(QStringLiteral("参数设置--登录"), machineText());
}

void Fsyssel::save()
{
    // Set again before the values are collected, so the key of switch 1 is always written as 0.
    Check1[1]->setChecked(false);
    Check1[1]->setEnabled(false);
    // Only the two number texts are checked; when they are refused nothing is written and the
    // window stays open.
    if (auto refusal = parameterEntryRefusal(Text3[0]->text(), Text3[1]->text())) {
        // The boxes are on the third page.
        SSTab1->setCurrentIndex(2);
        showRefusal(this, *refusal);
        return;
    }

    // The values in the order of parameterDefs(), texts exactly as typed.
    std::vector<ParameterValue> values;
    values.reserve(parameterDefs().size());
    for (int i = 0; i < 12; ++i)
        values.push_back({def(kSwitches + i).key, Check1[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    for (int i = 0; i < 12; ++i)
        values.push_back({def(kMasterCaptions + i).key, Text1[i]->text()});
    for (int i = 0; i < 18; ++i)
        values.push_back({def(kVoucherCaptions + i).key, Text2[i]->text()});
    values.push_back({def(kGoodsCodeDigits).key, Text3[0]->text()});
    // The company name (entry 43) goes in before the default quantity (entry 44), keeping
    // parameterDefs() order even though Text3[1] is listed last.
    values.push_back({def(kCompanyName).key, Text4->text()});
    values.push_back({def(kDefaultQuantity).key, Text3[1]->text()});

    // A failed write stops here: no caption change, no log entry, and the window stays open.
    if (!withConnection(this, [&](Db& db) { saveParameters(db, values); }))
        return;
    // Each shell callback is tested before it is called, since either may be unset.
    if (shell().setCaption)
        shell().setCaption(Text4->text());
    // Disabled so a second save cannot run before the main window closes.
    Command1->setEnabled(false);
    Prompt::info(QStringLiteral("请退出系统，重新登录，新设置的参数才会生效！"), QStringLiteral("提示！！"), this);
    WriteOperationLog(QStringLiteral("参数设置--保存"), machineText());
    if (shell().closeMainWindow)
        shell().closeMainWindow();
}
