/*
 * Paints the program's work-flow chart and builds the help page around it. The chart is drawn with
 * QPainter at fixed pixel positions in five columns: type lists, master files and settings, the
 * basic-data box, the business documents, and a dashed frame of reports. Arrows are painted before
 * the boxes, so each filled box lies over the arrow ends that touch it. Fhelpzn stacks a title,
 * the chart, the guidance lines and a network note on a white page and puts that page in a scroll
 * area.
 */
#include "app/help_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Every chart box is this size; the report boxes keep the height but are 150 wide.
constexpr int kBoxW = 118;
constexpr int kBoxH = 34;

QRect box(int x, int y) { return QRect(x, y, kBoxW, kBoxH); }

// The pen and brush are set on each call because drawArrow leaves its own grey pen and brush on
// the painter.
void drawBox(QPainter& p, const QRect& r, const QString& text, const QColor& fill)
{
    p.setPen(QPen(QColor(40, 70, 120), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, text);
}

// The head is a filled triangle whose two back corners lie 9 pixels back along the line, turned
// 0.4 radians to each side. For a left-to-right arrow (angle 0) they sit at about (-8.3, ±3.5)
// from the tip.
void drawArrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.4));
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double len = 9;
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - QPointF(len * std::cos(angle - 0.4), len * std::sin(angle - 0.4)));
    head.lineTo(to - QPointF(len * std::cos(angle + 0.4), len * std::sin(angle + 0.4)));
    head.closeSubpath();
    p.setBrush(QColor(60, 60, 60));
    p.drawPath(head);
}

// QRect::right() is left + width - 1, so +1 gives the true outer edge: for box(10, y) that is 128.
// center().y() rounds down, e.g. (20 + 53) / 2 = 36, and +0.5 puts the point at 36.5, midway
// through the box's pixel rows 20..53.
QPointF rightMid(const QRect& r) { return QPointF(r.right() + 1, r.center().y() + 0.5); }
QPointF leftMid(const QRect& r) { return QPointF(r.left(), r.center().y() + 0.5); }
} // namespace

// A minimum equal to the size hint keeps the chart from being squeezed; in the scroll area a
// narrower window gets a scroll bar instead.
FlowChart::FlowChart(QWidget* parent) : QWidget(parent) { setMinimumSize(sizeHint()); }

// 900 reaches the right edge of the report frame (730 + 170), and 430 clears the bottom of the
// lowest box (390 + 34).
QSize FlowChart::sizeHint() const { return QSize(900, 430); }

void FlowChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    const QColor typeFill(235, 243, 252), masterFill(225, 240, 225), coreFill(255, 240, 210), reportFill(245, 235, 250);

    // Column 1: type lists feeding the goods and customer files.
    const QRect spType = box(10, 20), unit = box(10, 70), csType = box(10, 140);
    // Column 2: master files and settings.
    const int x2 = 190;
    // Goods sits at 45, between the unit and type boxes, so both of their arrows reach it; the -6
    // and +6 offsets below keep the two arrow heads apart on its left edge.
    const QRect goods = box(x2, 45), cust = box(x2, 140), ck = box(x2, 190), rkType = box(x2, 240), ckType = box(x2, 290),
                dbType = box(x2, 340), params = box(x2, 390);
    // Column 3: basic data.
    const QRect basic = box(380, 215);
    // Column 4: the business.
    const int x4 = 560;
    // These four are 80 apart and centred on the basic box: their middles 112, 192, 272, 352 are
    // symmetric about 232, the middle of basic.
    const QRect rk = box(x4, 95), ckd = box(x4, 175), db = box(x4, 255), hx = box(x4, 335);

    drawArrow(p, rightMid(spType), leftMid(goods) + QPointF(0, -6));
    drawArrow(p, rightMid(unit), leftMid(goods) + QPointF(0, 6));
    drawArrow(p, rightMid(csType), leftMid(cust));
    // All seven arrows meet at one point, the left middle of the basic box.
    for (const QRect& r : {goods, cust, ck, rkType, ckType, dbType, params})
        drawArrow(p, rightMid(r), leftMid(basic));
    for (const QRect& r : {rk, ckd, db, hx})
        drawArrow(p, rightMid(basic), leftMid(r));

    drawBox(p, spType, QStringLiteral("商品类型"), typeFill);
    drawBox(p, unit, QStringLiteral("计量单位"), typeFill);
    drawBox(p, csType, QStringLiteral("客商类型"), typeFill);
    drawBox(p, goods, QStringLiteral("商品档案"), masterFill);
    drawBox(p, cust, QStringLiteral("客商档案"), masterFill);
    drawBox(p, ck, QStringLiteral("仓库档案"), masterFill);
    drawBox(p, rkType, QStringLiteral("入库类型"), typeFill);
    drawBox(p, ckType, QStringLiteral("出库类型"), typeFill);
    drawBox(p, dbType, QStringLiteral("调拨类型"), typeFill);
    drawBox(p, params, QStringLiteral("参数设置"), typeFill);
    drawBox(p, basic, QStringLiteral("基本档案"), coreFill);
    drawBox(p, rk, QStringLiteral("入库单"), coreFill);
    drawBox(p, ckd, QStringLiteral("出库单"), coreFill);
    drawBox(p, db, QStringLiteral("调拨单"), coreFill);
    drawBox(p, hx, QStringLiteral("往来核销"), coreFill);

    // Beside the chart: the reports that read what the business wrote.
    const QStringList reports = {"入库单查询统计", "出库单查询统计", "调拨单查询统计", "当前库存查询",
                                 "进销存报表查询", "超储短缺查询", "核销余额查询"};
    const int x5 = 740;
    // Ten pixels of margin on each side of the 150-wide boxes; the height 7 * 50 + 10 matches the
    // seven report names, spanning y 30..390 around boxes that run from 40 to 374.
    const QRect frame(x5 - 10, 30, 150 + 20, 7 * 50 + 10);
    // No brush, so the dashed frame is only an outline; the report boxes are painted over it
    // afterwards.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    for (int i = 0; i < reports.size(); ++i)
        drawBox(p, QRect(x5, 40 + i * 50, 150, kBoxH), reports.at(i), reportFill);
}

Fhelpzn::Fhelpzn(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fhelpzn"));
    setWindowTitle(QStringLiteral("操作指南"));

    auto* page = new QWidget;
    // The page is filled white so the space around the chart matches the chart's own white
    // background.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(24, 16, 24, 24);

    auto* title = new QLabel(QStringLiteral("软件流程图"), page);
    title->setObjectName(QStringLiteral("Title"));
    QFont tf(QStringLiteral("楷体_GB2312"));
    // Qt tries these families in order, so systems without the first font still get a serif CJK
    // face or a sans one.
    tf.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("Noto Sans CJK SC")});
    tf.setPointSizeF(15.75);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: blue;"));
    v->addWidget(title, 0, Qt::AlignHCenter);

    v->addWidget(new FlowChart(page), 0, Qt::AlignLeft);

    const QStringList lines = {
        QStringLiteral("1、基本资料录入顺序：\"商品类型\"、\"计量单位\"、\"商品档案\"；\"客商类型\"、\"客商档案\"；\"仓库档案\"；"
                       "\"入库类型\"；\"出库类型\"；\"调拨类型\"。\"参数设置\"请务必慎重设置，设置后不要轻易改动。"),
        QStringLiteral("2、\"商品类型\"、\"客商类型\"、\"入库类型\"、\"出库类型\"、\"调拨类型\"、\"计量单位\"的增加、修改、删除"
                       "在菜单：基本档案--类型管理 中进行。"),
        QStringLiteral("4、期初库存，录入一张入库单即可。"),
        QStringLiteral("5、系统提供商品档案导入/期初库存导入，参见菜单：基本档案--数据导入；"),
    };
    for (const QString& line : lines) {
        auto* label = new QLabel(line, page);
        label->setWordWrap(true);
        v->addWidget(label);
    }
    // This note is set apart from the numbered lines: 1.25 times the label font, blue, and
    // preceded by 8 pixels of space.
    auto* net = new QLabel(QStringLiteral("网络版：将数据库db1.mdb拷贝到合适的位置，在登陆界面选择db1.mdb的位置。"), page);
    net->setObjectName(QStringLiteral("NetworkNote"));
    QFont nf = net->font();
    nf.setPointSizeF(nf.pointSizeF() * 1.25);
    net->setFont(nf);
    net->setStyleSheet(QStringLiteral("color: blue;"));
    net->setWordWrap(true);
    v->addSpacing(8);
    v->addWidget(net);
    // The stretch keeps every item packed at the top when the window is taller than the content.
    v->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(page);
    // The page follows the viewport width so the word-wrapped labels re-wrap on resize, while the
    // chart's minimum width still brings a horizontal scroll bar.
    scroll->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(this);
    // With no margins the scroll area fills the whole child window.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}
