/*
 * Reads back the first worksheet of an .xlsx with libzip. It first gathers the shared strings,
 * then walks sheet1.xml cell by cell into a map keyed by each cell's r attribute. entry() copies a
 * part whole into memory before it is parsed, and a part that is missing yields an empty array, so
 * the parser finds no elements in it.
 */
#include "xlsx_read.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace {
// Reads in 8 KB chunks until zip_fread returns 0 or a negative value.
QByteArray entry(zip_t* zip, const char* name)
{
    zip_file_t* f = zip_fopen(zip, name, 0);
    if (!f)
        return {};
    QByteArray out;
    char buf[8192];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0)
        out.append(buf, int(n));
    zip_fclose(f);
    return out;
}
} // namespace

QMap<QString, XlsxCell> readSheet1(const QString& path)
{
    QMap<QString, XlsxCell> cells;
    int err = 0;
    zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!zip)
        return cells;
    QStringList shared;
    {
        QXmlStreamReader x(entry(zip, "xl/sharedStrings.xml"));
        QString current;
        // The text of every t inside one si is joined into one string, so rich-text runs come out
        // as a single string; a t outside any si is ignored.
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                shared << current;
                inSi = false;
            }
        }
    }
    QXmlStreamReader x(entry(zip, "xl/worksheets/sheet1.xml"));
    // The archive can be closed here because entry() has already copied the sheet's bytes into the
    // reader.
    zip_close(zip);
    QString ref, type;
    XlsxCell cell;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            inCell = true;
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            cell = XlsxCell();
            // A cell counts as styled only when its s attribute is present and not "0".
            cell.styled = !x.attributes().value(QLatin1String("s")).isEmpty()
                && x.attributes().value(QLatin1String("s")) != QLatin1String("0");
            // No t attribute, or t="n", gives Number; any other t gives String. An f child below
            // turns the cell into a Formula and its formula text is thrown away.
            cell.kind = type.isEmpty() || type == QLatin1String("n") ? XlsxCell::Number : XlsxCell::String;
        } else if (inCell && x.isStartElement() && x.name() == QLatin1String("f")) {
            cell.kind = XlsxCell::Formula;
            x.readElementText();
        } else if (inCell && x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // An index past the end of the shared strings gives an empty text through
            // QStringList::value.
            cell.text = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (inCell && x.isStartElement() && x.name() == QLatin1String("t")) {
            // Inline strings carry t elements inside the cell, and these are appended.
            cell.text += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            inCell = false;
            // A later cell with the same reference replaces the earlier one.
            cells.insert(ref, cell);
        }
    }
    return cells;
}
