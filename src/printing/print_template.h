#pragma once

#include "common/db.h"

#include <QString>
#include <QStringList>
#include <vector>

// The print template record bddy: one row per printed item (a data item, a fixed text or a
// line). A template is identified by its kind and name, a row by kind, name and row number.
// moren, gdx1, gdy1 and btshu are template-wide: every save stamps them on all the template's
// rows.

// The three voucher kinds a template can belong to.
const QStringList& templateKinds();
QString receiptKind();  // "入库单"
QString issueKind();    // "出库单"
QString transferKind(); // "调拨单"

// The label of a fixed-text item.
QString fixedTextLabel(); // "固定字符"

// One row as the designer writes it, numbers already converted.
struct TemplateRow {
    QString kind;        // djmc
    QString name;        // dymc
    bool isDefault = false; // moren
    bool body = false;   // ttyesno
    QString item;        // nr: the label as chosen or typed
    QString content;     // neirong: the expression, or the fixed text
    QString fontName;    // frontn
    QString fontStyle;   // frontb
    QString fontSize;    // fronts, the text typed (always a number)
    bool numeric = false; // numyesno
    bool line = false;   // ciryesno
    double offsetX = 0;  // gdx1
    double offsetY = 0;  // gdy1
    double startX = 0;   // dyx1
    double startY = 0;   // dyy1
    double endX = 0;     // dyx2
    double endY = 0;     // dyy2
    double lineWidth = 0; // cirwith
    double number = 0;   // xh
    double rowsPerPage = 0; // btshu
};

// A template's identity.
struct TemplateId {
    QString kind;
    QString name;
    bool operator==(const TemplateId&) const = default;
};

// The distinct (kind, name) pairs of every row, ordered by kind and name.
std::vector<TemplateId> listTemplates(Db& db);

// The captions of the designer's rows grid, in its column order.
const QStringList& templateGridCaptions();
// The grid columns that hold Yes/No values (默认, 表体, 数字, 直线).
const std::vector<int>& templateGridYesNoColumns();
// The rows of one template ordered by xh, columns in the grid's order, Yes/No as "True"/"False".
std::vector<QStringList> templateGridRows(Db& db, const TemplateId& id);

// Whether the row (kind, name, number) exists.
bool templateRowExists(Db& db, const TemplateId& id, double number);
// Whether another template of the kind (another name) is the default.
bool otherDefaultExists(Db& db, const TemplateId& id);
// Deletes the row (kind, name, number); returns how many rows went.
int removeTemplateRow(Db& db, const TemplateId& id, double number);
// Inserts all twenty columns in their stored order.
void insertTemplateRow(Db& db, const TemplateRow& row);
// Sets moren, gdx1, gdy1 and btshu on every row of the template.
void stampTemplate(Db& db, const TemplateId& id, bool isDefault, double offsetX, double offsetY, double rowsPerPage);

// The rows of the default template of a kind, every column as text in stored order, lines
// first, then header items, then body items.
std::vector<TextRow> defaultTemplateRows(Db& db, const QString& kind);

// Positions of the stored columns in a row of defaultTemplateRows().
namespace bddy {
enum Column {
    djmc, dymc, moren, ttyesno, nr, neirong, frontn, frontb, fronts, numyesno, ciryesno,
    gdx1, gdy1, dyx1, dyy1, dyx2, dyy2, cirwith, xh, btshu, ColumnCount
};
}
