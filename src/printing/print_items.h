#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Db;

// The catalogue of printable items: per voucher kind the labels the designer offers, and for
// every label the SQL column expression that is stored with the item. Expressions name their
// columns through the aliases a (header), b (lines), c (goods), d (customer; for transfers the
// receiving warehouse) and h (warehouse; for transfers the sending one).

// A fixed item: its label and expression, blanks included as stored.
struct PrintItem {
    QString label;
    QString expression;
};

// A custom field: offered under prefix + the user's caption while the caption differs from its
// default; any label that begins with the prefix less its "--" takes the expression.
struct CustomPrintField {
    QString key;            // the caption row's key, e.g. "text24"
    QString defaultCaption; // e.g. "出库类型一"
    QString prefix;         // e.g. "出库单类型一--"
    QString expression;     // e.g. "a.cklx1"
};

// The fixed items of a kind in the order the list offers them, "固定字符" first (its expression
// is empty here: it is the typed text). Empty for a text that is not one of the three kinds.
std::vector<PrintItem> fixedPrintItems(const QString& kind);
// The custom fields of a kind in the order the list offers them.
std::vector<CustomPrintField> customPrintFields(const QString& kind);
// The labels of the custom fields that are in use, read from their caption rows.
QStringList customPrintItemLabels(Db& db, const QString& kind);
// The whole list of a kind: the fixed labels, then the custom ones in use.
QStringList printItemLabels(Db& db, const QString& kind);

// The expression stored for a label: the fixed text for "固定字符", a catalogue expression for a
// catalogue label (whatever the kind), empty for any other text.
QString PrintItemExpression(const QString& label, const QString& fixedText);

// Whether a stored expression is one of the catalogue's (blanks around it aside); only those
// are ever put into a query.
bool isCatalogueExpression(const QString& expression);
