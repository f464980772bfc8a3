#pragma once

#include "common/outcome.h"
#include "printing/print_template.h"

#include <QString>
#include <functional>
#include <optional>

class Db;

// The designer's boxes of one template row, as typed.
struct TemplateRowEntry {
    QString kind;       // 单据名称 Combo1(0)
    QString name;       // 打印名称 Text1(0)
    QString fontName;   // 字体 Combo1(1)
    QString fontStyle;  // 字型 Combo1(2)
    QString fontSize;   // 字号 Combo1(3)
    QString item;       // 打印内容 Combo2
    QString fixedText;  // 固定字符 Text1(7)
    QString offsetX;    // 整体横距 Text1(1)
    QString offsetY;    // 整体纵距 Text1(2)
    QString startX;     // 开始横距 Text1(3)
    QString startY;     // 开始纵距 Text1(4)
    QString endX;       // 结束横距 Text1(5), shown only for a line
    QString endY;       // 结束纵距 Text1(6), shown only for a line
    QString lineWidth;  // 直线宽度 Text1(8), shown only for a line
    QString rowsPerPage; // 表体行数 Text1(9)
    QString number;     // 序号 Text1(10)
    bool isDefault = false; // 默认 Check1(0)
    bool body = false;      // 表体 Check1(1)
    bool numeric = false;   // 数字 Check1(2)
    bool line = false;      // 直线 Check1(3)
};

// The checks of 保 存 that need no database, in their order; the first failing one with the
// focus it gives. The end point and width boxes are tested while hidden too, because they are
// stored: a hidden one that holds no number sends the user to 直线, which shows it.
std::optional<Outcome> templateSaveRefusal(const TemplateRowEntry& entry);

// The row that the entry stores (the entry must have passed templateSaveRefusal).
TemplateRow templateRowOf(const TemplateRowEntry& entry);

// What a save did: refused (nothing written), or written as an addition or a modification.
struct TemplateSaveResult {
    Outcome outcome;
    bool modified = false;
    bool cancelled = false; // the user answered No to the modify question
};

// 保 存 after the checks: refuses a second default of the kind; asks confirmModify (with the
// question text) when the row exists, No ending the save; then removes the row, inserts it,
// stamps the template and writes the log row in one transaction that tests the default again.
// Success carries "保存成功！！" or "修改成功！！" titled "提示！". Throws DbError.
TemplateSaveResult saveTemplateRow(Db& db, const TemplateRowEntry& entry,
                                   const std::function<bool(const QString& question)>& confirmModify,
                                   const QString& machine);

// The checks of 删 除, in order.
std::optional<Outcome> templateDeleteRefusal(const TemplateRowEntry& entry);
// Removes the row and writes the log row in one transaction; a row already gone is vanished.
// Success carries "删除成功！！" titled "提示！". Throws DbError.
Outcome deleteTemplateRow(Db& db, const TemplateRowEntry& entry, const QString& machine);

// The log row's details: name, "--", kind, "--", 序号 as typed.
QString templateLogDetails(const TemplateRowEntry& entry);
