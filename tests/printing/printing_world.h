#pragma once

// A small firm for the printing tests: one warehouse, one customer with its type, one issue
// type, goods with their type, and ways to store template rows and issue vouchers.
#include "fixture.h"
#include "printing/print_items.h"
#include "printing/print_template.h"
#include "seed.h"

#include <QStringList>

struct PrintingWorld {
    TestDb t;
    qint64 warehouse = 0, customer = 0, issueType = 0, goodsType = 0, screw = 0, washer = 0;

    PrintingWorld()
    {
        warehouse = seed::warehouse(t, "一号仓库");
        const qint64 customerType = seed::lookup(t, "kslx", "批发");
        customer = seed::customer(t, "Alpha商行", "C01", customerType);
        issueType = seed::lookup(t, "cklx", "销售出库");
        goodsType = seed::lookup(t, "splx", "五金");
        screw = goodsOfType("A001", "螺丝钉", 1.5);
        washer = goodsOfType("B002", "垫片", 0.2);
    }

    qint64 goodsOfType(const QString& code, const QString& name, double price)
    {
        const qint64 key = seed::goods(t, code, name, "个", price);
        t.open()->exec("UPDATE bdfoods SET splx = ? WHERE xulie = ?", {goodsType, key});
        return key;
    }

    // An issue voucher of n lines: line k takes quantity k and price 0.5, alternating goods.
    qint64 issue(int n, const QString& number = "CK001", const QString& status = "正常")
    {
        std::vector<seed::Line> lines;
        for (int k = 1; k <= n; ++k)
            lines.push_back({k % 2 ? screw : washer, double(k), 0.5});
        return seed::voucher(t, "ck", number, "2026-03-07", customer, issueType, warehouse, lines, status);
    }

    // Template rows of the default issue template "标准": make them with text(), body(), line().
    static TemplateRow text(const QString& label, double x, double y, const QString& style = "常规",
                            const QString& fixed = QString())
    {
        TemplateRow r;
        r.kind = issueKind();
        r.name = "标准";
        r.isDefault = true;
        r.item = label;
        r.content = PrintItemExpression(label, fixed);
        r.fontName = "宋体";
        r.fontStyle = style;
        r.fontSize = "12";
        r.startX = x;
        r.startY = y;
        r.rowsPerPage = 5;
        return r;
    }
    static TemplateRow body(const QString& label, double x, double y, double step)
    {
        TemplateRow r = text(label, x, y);
        r.body = true;
        r.endY = step;
        return r;
    }
    static TemplateRow line(double x1, double y1, double x2, double y2, double width)
    {
        TemplateRow r = text(QString(), x1, y1);
        r.content.clear();
        r.line = true;
        r.endX = x2;
        r.endY = y2;
        r.lineWidth = width;
        return r;
    }

    // Stores the rows, numbered from 1, stamping offset and lines a page on all of them.
    void storeTemplate(std::vector<TemplateRow> rows, double offsetX = 0, double offsetY = 0, double perPage = 5)
    {
        auto db = t.open();
        int n = 0;
        for (TemplateRow& r : rows) {
            r.number = ++n;
            r.offsetX = offsetX;
            r.offsetY = offsetY;
            r.rowsPerPage = perPage;
            insertTemplateRow(*db, r);
        }
    }

    QStringList log() const
    {
        QStringList out;
        for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
            out << r.at(0);
        return out;
    }
};
