/*
 * Imports goods records or opening stock from a workbook through a preview grid. 导 入 reads the
 * workbook named in the path box, as the kind chosen by the radio buttons, and shows its first row
 * as the grid header and the rest as data. 保 存 reads all grid rows back, header first, saves them
 * in a freshly opened Db as goods or as opening stock dated today, then shows the rows again. The
 * grid is therefore both the preview and the only source the save reads.
 */
#include "masterdata/windows/import_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"
#include "vouchers/workbook_import.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Applied to every column each time rows are shown.
constexpr int kColumnWidth = 800; // twips

// The grid as the save reads it: every row's cells, row 0 the workbook's first row.
ImportRows gridRows(const GridWidget& grid)
{
    ImportRows rows;
    if (grid.Cols() == 0)
        return rows;
    for (int r = 0; r < grid.Rows(); ++r)
        rows.push_back(grid.gridModel()->rowTexts(r));
    return rows;
}

void showRows(GridWidget& grid, const ImportRows& rows)
{
    // The widest row sets the column count. Rows {编码, 名称} and {001, a, 5} give three columns, with
    // the header padded to 编码, 名称 and an empty third cell.
    int cols = 0;
    for (const QStringList& r : rows)
        cols = std::max(cols, int(r.size()));
    QStringList header = rows.empty() ? QStringList() : rows.front();
    while (header.size() < cols)
        header << QString();
    grid.setHeaders(header);
    // Data rows start after the header row. With one row or none the range is empty, and an empty
    // list also leaves the header empty.
    grid.setDataRows(std::vector<QStringList>(rows.size() > 1 ? rows.begin() + 1 : rows.end(), rows.end()));
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setColWidth(c, kColumnWidth);
}



// A small picture of an opening-stock sheet for the tips.
QString exampleSheet()
{
    // The four columns follow the order the second tip gives: 商品编码, 仓库名称, 数量, 价格.
    const char* const rows[][4] = {{"商品编码", "仓库名称", "数量", "价格"},
                                   {"001", "一号库", "100", "12.5"},
                                   {"002", "一号库", "50", "8"},
                                   {"001", "二号库", "20", "12.5"}};
    // Builds an HTML table for the QLabel in the tips frame to show as rich text.
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    for (const auto& row : rows) {
        html += QStringLiteral("<tr>");
        for (const char* cell : row)
            html += QStringLiteral("<td>%1</td>").arg(QString::fromUtf8(cell));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}
} // namespace

Fbddr::Fbddr(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbddr"));
    setWindowTitle(QStringLiteral("商品档案导入"));

    Option1 = new QRadioButton(QStringLiteral("商品档案导入"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("期初库存导入"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Label2 = new QLabel(QStringLiteral("文件路径:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTabChangesFocus(true);
    // Three text lines plus 12 pixels, enough for a long file path to wrap.
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 3 + 12);
    Command3 = makeNamedButton(this, QStringLiteral("......."), QStringLiteral("Command3"));
    QFont bold = Command3->font();
    bold.setBold(true);
    Command3->setFont(bold);
    Command1 = makeNamedButton(this, QStringLiteral("导 入"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command2"));
    Command4 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command4"));
    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、商品档案的导入文件格式，参见：基本档案--商品档案--显示全部--导出. "),
                            QStringLiteral("2、期初库存的导入格式为：EXCEL四列 商品编码/仓库名称/数量/价格. "
                                           "导入完成后，请在入库单查询中进行查询，双击后修改.EXCEL格式如下图："),
                            QStringLiteral("3、操作步骤：选择文件--导入--保存.")});
    // The frame's direct child labels are taken in order and renamed through tipIndex, so the
    // second label becomes Label4(2). The bound stops at however many labels the frame has.
    const QList<QLabel*> tips = Frame1->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    const int tipIndex[3] = {0, 2, 1}; // the frame shows Label4(0), Label4(2), Label4(1)
    for (int i = 0; i < 3 && i < tips.size(); ++i) {
        Label4[tipIndex[i]] = tips[i];
        tips[i]->setObjectName(QStringLiteral("Label4(%1)").arg(tipIndex[i]));
    }
    Picture1 = new QLabel(exampleSheet(), Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Placed at index 2 of the frame's layout; when the layout holds just the tip labels, that is
    // after the second tip, whose text ends by pointing to the picture.
    if (auto* frameLayout = qobject_cast<QVBoxLayout*>(Frame1->layout()))
        frameLayout->insertWidget(2, Picture1);

    auto* options = new QHBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addStretch();
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Text1, 1);
    pathRow->addWidget(Command3, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command4);
    auto* left = new QVBoxLayout;
    left->addLayout(options);
    left->addWidget(Label2);
    left->addLayout(pathRow);
    left->addLayout(buttons);
    left->addWidget(Frame1);
    left->addStretch();
    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    leftBox->setFixedWidth(380);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftBox);
    layout->addWidget(MSH1, 1);

    connect(Command3, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(Command1, &QPushButton::clicked, this, [this] { readWorkbook(); });
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Load.
    Frame1->setVisible(loginState().showTips());
    // Goods import is the kind chosen by default.
    Option1->setChecked(true);
    Text1->clear();
}

void Fbddr::chooseFile()
{
    Prompt::FileRequest request;
    request.title = QStringLiteral("请选择需要导入的文件!");
    // selectedFilter 1 opens the dialog on the second entry, the Excel filter.
    request.filters = {QStringLiteral("所有文件 (*.*)"), QStringLiteral("Excel 工作簿 (*.xlsx *.xls)")};
    request.selectedFilter = 1;
    request.presetName = lastChosen_;
    request.save = false;
    if (const auto chosen = Prompt::chooseFile(request, this))
        lastChosen_ = *chosen;
    // A cancelled dialog still puts its file name, the last one chosen, into the box.
    Text1->setPlainText(lastChosen_);
}

void Fbddr::readWorkbook()
{
    // The radio buttons pick what the workbook is read as; the same choice later decides which
    // save runs.
    const ImportKind kind = Option1->isChecked() ? ImportKind::Goods : ImportKind::OpeningStock;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportRead read = readImportWorkbook(Text1->toPlainText(), kind);
    // A failed read leaves the grid as it was; the outcome is still shown.
    if (read.read)
        showRows(*MSH1, read.rows);
    // The wait cursor is restored before showOutcome, so a message box does not open under it.
    QApplication::restoreOverrideCursor();
    showOutcome(this, read.outcome);
}

void Fbddr::save()
{
    ImportRows rows = gridRows(*MSH1);
    Outcome outcome;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The Db is opened inside the try, so a failure to connect becomes a failure outcome like
        // a failure while saving.
        Db db;
        outcome = Option1->isChecked() ? saveGoodsImport(db, rows, machineText()).outcome
                                       : saveOpeningStockImport(db, rows, machineText(), QDate::currentDate()).outcome;
    } catch (const DbError& e) {
        // The grid is still redrawn after a database error, from the rows read before the attempt.
        outcome = Outcome::failure(e.description());
    }
    // Refused or not, the grid shows the rows as the save left them.
    showRows(*MSH1, rows);
    QApplication::restoreOverrideCursor();
    showOutcome(this, outcome);
}
