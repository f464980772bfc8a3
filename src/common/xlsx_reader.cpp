// The .xlsx side of the workbook reader: a zip package of XML parts. Only the parts that lead to
// the first worksheet's values are opened, each within the size caps; a part that declares a DTD
// is refused, so no entity is ever expanded and nothing outside the file is fetched.

#include "common/numbers.h"
#include "common/workbook_formats.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <optional>
#include <zip.h>

namespace {

enum class PartState { Ok, Missing, TooLarge, Damaged };

quint64 le(const char* p, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// How many entries the package's end-of-directory records declare (the most of any candidate,
// the zip64 record's where there is one): the zip library makes room for that many before it
// reads a single one, so the count is checked first.
quint64 declaredEntries(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = f.size();
    const qint64 tail = std::min<qint64>(size, 0xFFFF + 22 + 20);
    f.seek(size - tail);
    const QByteArray b = f.read(tail);
    quint64 most = 0;
    const QByteArray end("PK\x05\x06", 4);
    for (qsizetype at = b.lastIndexOf(end); at >= 0; at = at > 0 ? b.lastIndexOf(end, at - 1) : -1) {
        if (at + 22 > b.size())
            continue;
        const char* e = b.constData() + at;
        most = std::max({most, le(e + 8, 2), le(e + 10, 2)});
        if (at < 20 || !b.mid(at - 20).startsWith(QByteArray("PK\x06\x07", 4)))
            continue;
        // The zip64 record, wherever the locator says it is.
        if (!f.seek(qint64(le(b.constData() + at - 20 + 8, 8))))
            continue;
        const QByteArray z = f.read(56);
        if (z.size() == 56 && z.startsWith(QByteArray("PK\x06\x06", 4)))
            most = std::max({most, le(z.constData() + 24, 8), le(z.constData() + 32, 8)});
    }
    return most;
}

// Counts the attributes of each tag as a part's bytes go by, before the XML reader sees them: the
// reader checks every attribute of a tag against every other, so a tag of a million attributes
// would hold it for hours. Comments, character data sections and processing instructions are
// passed over; an attribute value cannot hold "<", and quotes are followed.
class TagScanner {
public:
    explicit TagScanner(int maxAttributes) : max_(maxAttributes) {}

    // False once a tag has more attributes than allowed.
    bool feed(const char* p, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            const char c = p[i];
            tail_ = (tail_ << 8) | quint8(c);
            switch (state_) {
            case State::Text:
                if (c == '<')
                    state_ = State::Open;
                break;
            case State::Open:
                state_ = c == '?' ? State::Instruction : c == '!' ? State::Bang : State::Tag;
                quote_ = 0;
                attributes_ = 0;
                break;
            case State::Bang:
                state_ = c == '-' ? State::Comment : c == '[' ? State::Data : State::Tag;
                break;
            case State::Comment:
                if ((tail_ & 0xFFFFFF) == 0x2D2D3E) // "-->"
                    state_ = State::Text;
                break;
            case State::Data:
                if ((tail_ & 0xFFFFFF) == 0x5D5D3E) // "]]>"
                    state_ = State::Text;
                break;
            case State::Instruction:
                if ((tail_ & 0xFFFF) == 0x3F3E) // "?>"
                    state_ = State::Text;
                break;
            case State::Tag:
                if (quote_) {
                    if (c == quote_)
                        quote_ = 0;
                } else if (c == '"' || c == '\'') {
                    quote_ = c;
                } else if (c == '=') {
                    if (++attributes_ > max_)
                        return false;
                } else if (c == '>') {
                    state_ = State::Text;
                }
                break;
            }
        }
        return true;
    }

private:
    enum class State { Text, Open, Bang, Comment, Data, Instruction, Tag };
    State state_ = State::Text;
    int max_;
    int attributes_ = 0;
    char quote_ = 0;
    quint32 tail_ = 0;
};

// One part of the package, inflated as the XML reader asks for it, so that a part is refused as
// soon as its content goes wrong rather than after all of it sits in memory. It stops with an
// error once more comes out than the caps allow (a declared size may lie).
class PartStream : public QIODevice {
public:
    PartStream(zip_file_t* file, qint64 cap, int maxAttributes, qint64& used)
        : file_(file), cap_(cap), used_(used), tags_(maxAttributes)
    {
        open(QIODevice::ReadOnly);
    }
    ~PartStream() override { zip_fclose(file_); }

    bool isSequential() const override { return true; }
    bool tooLarge() const { return tooLarge_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (tooLarge_ || broken_)
            return -1;
        const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (n < 0) {
            broken_ = true;
            return -1;
        }
        read_ += n;
        used_ += n;
        if (read_ > cap_) {
            tooLarge_ = true;
            return -1;
        }
        if (!tags_.feed(data, n)) {
            broken_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    qint64 cap_;
    qint64& used_;
    TagScanner tags_;
    qint64 read_ = 0;
    bool tooLarge_ = false;
    bool broken_ = false;
};

class Package {
public:
    Package(const QString& path, const WorkbookLimits& limits) : limits_(limits)
    {
        int error = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~Package()
    {
        if (zip_)
            zip_discard(zip_);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool isOpen() const { return zip_ != nullptr; }

    // Opens one part for reading, no further than the caps allow.
    PartState open(const QString& name, std::unique_ptr<PartStream>& out)
    {
        out.reset();
        zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0) // some writers store the part names with their leading "/"
            index = zip_name_locate(zip_, ('/' + name).toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return PartState::Missing;
        const qint64 cap = std::min(limits_.maxPartBytes, limits_.maxTotalBytes - used_);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
            && st.size > zip_uint64_t(std::max<qint64>(cap, 0)))
            return PartState::TooLarge;
        zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!f)
            return PartState::Damaged;
        out = std::make_unique<PartStream>(f, cap, limits_.maxXmlAttributes, used_);
        return PartState::Ok;
    }

private:
    zip_t* zip_ = nullptr;
    WorkbookLimits limits_;
    qint64 used_ = 0;
};

// An XML part read with every DTD refused and elements nested no deeper than the cap: the
// reader's memory grows with the depth, so a part nesting millions of elements is refused at once.
class Xml : public QXmlStreamReader {
public:
    Xml(QIODevice* part, int maxDepth) : QXmlStreamReader(part), maxDepth_(maxDepth) {}

    // The next token; false at the end or on a fault (a DTD and too deep a nesting count as one).
    bool next()
    {
        if (atEnd())
            return false;
        readNext();
        if (tokenType() == DTD) {
            raiseError(QStringLiteral("DTD"));
            return false;
        }
        if (tokenType() == StartElement && ++depth_ > maxDepth_) {
            raiseError(QStringLiteral("depth"));
            return false;
        }
        if (tokenType() == EndElement)
            --depth_;
        return !hasError() && tokenType() != EndDocument;
    }
    // The text of the current element, which ends it.
    QString elementText()
    {
        QString text = readElementText();
        if (isEndElement())
            --depth_;
        return text;
    }
    // Skips the rest of the current element, under the same caps.
    void skip()
    {
        for (int open = 1; open > 0 && next();)
            open += isStartElement() ? 1 : isEndElement() ? -1 : 0;
    }
    bool sound() const { return !hasError(); }
    bool at(const char* name) const { return isStartElement() && name_is(name); }
    bool ends(const char* name) const { return isEndElement() && name_is(name); }
    QString attr(const char* name) const { return attributes().value(QLatin1String(name)).toString(); }

    // The text of a string item (<si> or <is>): its <t> runs, leaving out phonetic runs.
    QString richText(const char* endName)
    {
        QString text;
        while (next() && !ends(endName)) {
            if (at("rPh")) {
                skip();
            } else if (at("t")) {
                text += elementText();
            }
        }
        return text;
    }

private:
    bool name_is(const char* n) const { return name() == QLatin1String(n); }
    int maxDepth_;
    int depth_ = 0;
};

// Texts in the package escape characters XML cannot hold as "_xHHHH_".
QString unescaped(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

struct Relationship {
    QString type;
    QString target; // the part name the relationship points at
};

// The folder a part lives in ("xl/" for "xl/workbook.xml").
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target (relative to folder, or absolute from the package's root, "%"-escaped
// as a URI may be) as a part name.
QString resolve(const QString& folder, const QString& uri)
{
    QString target = uri.contains(QLatin1Char('%')) ? QUrl::fromPercentEncoding(uri.toUtf8()) : uri;
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList parts;
    for (const QString& p : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

// The relationships of a part, by id; nullopt when the rels part is damaged.
std::optional<std::map<QString, Relationship>> relationships(QIODevice* data, const QString& sourceFolder,
                                                            const WorkbookLimits& limits)
{
    std::map<QString, Relationship> out;
    Xml x(data, limits.maxXmlDepth);
    while (x.next()) {
        if (!x.at("Relationship") || x.attr("TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            continue;
        if (int(out.size()) >= limits.maxXmlEntries)
            return std::nullopt;
        out[x.attr("Id")] = {x.attr("Type"), resolve(sourceFolder, x.attr("Target"))};
    }
    if (!x.sound())
        return std::nullopt;
    return out;
}

const Relationship* firstOfType(const std::map<QString, Relationship>& rels, const char* typeEnd)
{
    for (const auto& [id, rel] : rels)
        if (rel.type.endsWith(QLatin1String(typeEnd)))
            return &rel;
    return nullptr;
}

bool builtInDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58); }

// Whether a number format shows a date or time: it has day, month, year, hour or second codes
// outside quoted text, escapes and bracketed parts ([Red], [$-804]; [h] is elapsed time).
bool dateFormatCode(const QString& code)
{
    QString plain;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = code.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                break;
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m")
                || inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
                plain += QLatin1Char('h');
            i = close;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1String("general")))
        return false;
    static const QRegularExpression dateCodes(QStringLiteral("[dmyhs]"));
    return plain.contains(dateCodes);
}

// Per cell format (the s attribute), whether it shows a date.
std::optional<std::vector<bool>> dateStyles(QIODevice* data, const WorkbookLimits& limits)
{
    std::map<int, QString> customFormats;
    std::vector<int> cellFormats;
    Xml x(data, limits.maxXmlDepth);
    bool inCellXfs = false;
    while (x.next()) {
        if (int(customFormats.size() + cellFormats.size()) >= limits.maxXmlEntries)
            return std::nullopt;
        if (x.at("numFmt"))
            customFormats[x.attr("numFmtId").toInt()] = x.attr("formatCode");
        else if (x.at("cellXfs"))
            inCellXfs = true;
        else if (x.ends("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && x.at("xf"))
            cellFormats.push_back(x.attr("numFmtId").toInt());
    }
    if (!x.sound())
        return std::nullopt;
    std::vector<bool> out;
    for (int id : cellFormats) {
        const auto custom = customFormats.find(id);
        out.push_back(custom != customFormats.end() ? dateFormatCode(custom->second) : builtInDateFormat(id));
    }
    return out;
}

enum class Parsed { Ok, Damaged, TooMany };

Parsed sharedStrings(QIODevice* data, const WorkbookLimits& limits, std::vector<QString>& out)
{
    Xml x(data, limits.maxXmlDepth);
    while (x.next()) {
        if (x.at("si")) {
            if (int(out.size()) >= limits.maxSharedStrings)
                return Parsed::TooMany;
            out.push_back(unescaped(x.richText("si")));
        }
    }
    return x.sound() ? Parsed::Ok : Parsed::Damaged;
}

// "BC12" → column 54 (from 0), row 11 (from 0); row -1 when the reference has no row.
bool parseReference(QStringView ref, int& row, int& col)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const int letter = ref.at(i).toUpper().unicode() - u'A';
        if (letter < 0 || letter > 25 || c > 100000)
            return false;
        c = c * 26 + letter + 1;
    }
    if (i == 0)
        return false;
    bool ok = true;
    const qint64 r = i < ref.size() ? ref.mid(i).toLongLong(&ok) : 0;
    if (!ok || r < 0 || r > 100000000)
        return false;
    col = c - 1;
    row = int(r) - 1;
    return true;
}

struct SheetContext {
    const std::vector<QString>& strings;
    const std::vector<bool>& dateStyle;
    bool date1904 = false;
};

// The cell value from its type attribute, its <v> text and whether it holds a formula;
// nullopt when the cell is damaged.
std::optional<WorkbookCell> cellValue(const SheetContext& ctx, const QString& type, int style, const QString& v,
                                      bool hasValue, bool hasFormula, const QString& inlineText)
{
    using Kind = WorkbookCell::Kind;
    if (type == QLatin1String("inlineStr") || (!hasValue && !inlineText.isEmpty()))
        return WorkbookCell{Kind::Text, hasValue ? v : inlineText};
    // A formula stored without its value (no <v>, or an empty one, as writers that calculate
    // nothing leave it) is one uncalculated cell; an empty value alone is an empty cell.
    const bool noValue = !hasValue || (type == QLatin1String("str") ? v.isEmpty() : v.trimmed().isEmpty());
    if (noValue)
        return hasFormula ? WorkbookCell{Kind::Uncalculated, QString()} : WorkbookCell{};
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qulonglong index = v.trimmed().toULongLong(&ok);
        if (!ok || index >= ctx.strings.size())
            return std::nullopt;
        return WorkbookCell{Kind::Text, ctx.strings[size_t(index)]};
    }
    if (type == QLatin1String("str"))
        return WorkbookCell{Kind::Text, unescaped(v)};
    if (type == QLatin1String("b"))
        return WorkbookCell{Kind::Boolean, v.trimmed() == QLatin1String("1") || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    if (type == QLatin1String("e"))
        return WorkbookCell{Kind::Error, v.trimmed()};
    if (type == QLatin1String("d")) { // an ISO 8601 text: "2024-03-28" or "2024-03-28T10:30:00"
        QString t = v.trimmed();
        if (t.mid(10).startsWith(QLatin1String("T00:00:00")))
            t.truncate(10);
        return WorkbookCell{Kind::Date, t.replace(QLatin1Char('T'), QLatin1Char(' '))};
    }
    if (!type.isEmpty() && type != QLatin1String("n"))
        return std::nullopt;
    bool ok = false;
    const double number = v.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (style >= 0 && size_t(style) < ctx.dateStyle.size() && ctx.dateStyle[size_t(style)]) {
        const QString date = serialDateText(number, ctx.date1904);
        if (!date.isEmpty())
            return WorkbookCell{Kind::Date, date};
    }
    return WorkbookCell{Kind::Number, plainNumber(number)};
}

enum class SheetState { Ok, Damaged, NotStored };

SheetState readCells(QIODevice* data, const SheetContext& ctx, const WorkbookLimits& limits, WorkbookSheet& sheet,
                     WorkbookSheet::Stored& refusal)
{
    Xml x(data, limits.maxXmlDepth);
    int row = -1;
    int nextCol = 0;
    while (x.next()) {
        if (x.at("row")) {
            bool ok = true;
            const QString r = x.attr("r");
            const int given = r.isEmpty() ? row + 2 : r.toInt(&ok);
            if (!ok || given < 1)
                return SheetState::Damaged;
            row = given - 1;
            nextCol = 0;
        } else if (x.at("c")) {
            if (row < 0)
                return SheetState::Damaged;
            int cellRow = row;
            int col = nextCol;
            const QXmlStreamAttributes attributes = x.attributes(); // a copy each time it is asked for
            const QStringView ref = attributes.value(QLatin1String("r"));
            if (!ref.isEmpty()) {
                int refRow = -1;
                if (!parseReference(ref, refRow, col))
                    return SheetState::Damaged;
                if (refRow >= 0)
                    cellRow = refRow;
            }
            nextCol = col + 1;
            const QString type = attributes.value(QLatin1String("t")).toString();
            const QStringView s = attributes.value(QLatin1String("s"));
            const int style = s.isEmpty() ? -1 : s.toInt();
            QString v;
            QString inlineText;
            bool hasValue = false;
            bool hasFormula = false;
            while (x.next() && !x.ends("c")) {
                if (x.at("v")) {
                    v = x.elementText();
                    hasValue = true;
                } else if (x.at("f")) {
                    hasFormula = true;
                    x.skip();
                } else if (x.at("is")) {
                    inlineText = unescaped(x.richText("is"));
                } else if (x.isStartElement()) {
                    x.skip();
                }
            }
            if (!x.sound())
                return SheetState::Damaged;
            auto cell = cellValue(ctx, type, style, v, hasValue, hasFormula, inlineText);
            if (!cell)
                return SheetState::Damaged;
            refusal = sheet.set(cellRow, col, std::move(*cell), limits);
            if (refusal != WorkbookSheet::Stored::Yes)
                return SheetState::NotStored;
        }
    }
    return x.sound() ? SheetState::Ok : SheetState::Damaged;
}

} // namespace

QString readXlsxSheet(const QString& path, const WorkbookLimits& limits, WorkbookSheet& sheet)
{
    if (declaredEntries(path) > quint64(limits.maxZipEntries))
        return workbook_text::tooManyParts(path, limits);
    Package package(path, limits);
    if (!package.isOpen())
        return workbook_text::damaged(path);

    QString failure;
    // Reads a part that must be there; on any trouble records the failure.
    auto part = [&](const QString& name, bool required, std::unique_ptr<PartStream>& out) {
        switch (package.open(name, out)) {
        case PartState::Ok: return true;
        case PartState::Missing:
            if (required)
                failure = workbook_text::damaged(path);
            return false;
        case PartState::TooLarge: failure = workbook_text::tooLarge(path, limits); return false;
        case PartState::Damaged: failure = workbook_text::damaged(path); return false;
        }
        return false;
    };

    // A part that failed to parse: damaged, or cut off at the caps.
    std::unique_ptr<PartStream> data;
    auto unsound = [&] { return data && data->tooLarge() ? workbook_text::tooLarge(path, limits) : workbook_text::damaged(path); };

    // The package names its main part; a package without that name keeps it in the usual place.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (part(QStringLiteral("_rels/.rels"), false, data)) {
        const auto rels = relationships(data.get(), QString(), limits);
        if (!rels)
            return unsound();
        if (const Relationship* main = firstOfType(*rels, "/officeDocument"))
            workbookPart = main->target;
    }
    if (!failure.isEmpty())
        return failure;

    if (!part(workbookPart, true, data))
        return failure;
    bool date1904 = false;
    QStringList sheetIds;
    {
        Xml x(data.get(), limits.maxXmlDepth);
        while (x.next()) {
            if (x.at("workbookPr")) {
                const QString v = x.attr("date1904");
                date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.at("sheet")) {
                if (sheetIds.size() >= limits.maxXmlEntries)
                    return workbook_text::damaged(path);
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        sheetIds << a.value().toString();
            }
        }
        if (!x.sound())
            return unsound();
    }

    const QString folder = folderOf(workbookPart);
    const QString relsPart = folder + QStringLiteral("_rels/") + workbookPart.mid(folder.size()) + QStringLiteral(".rels");
    if (!part(relsPart, true, data))
        return failure;
    const auto rels = relationships(data.get(), folder, limits);
    if (!rels)
        return unsound();

    // The first sheet in the workbook's order that is a worksheet (chart sheets are skipped).
    QString sheetPart;
    for (const QString& id : sheetIds) {
        const auto it = rels->find(id);
        if (it != rels->end() && it->second.type.endsWith(QLatin1String("/worksheet"))) {
            sheetPart = it->second.target;
            break;
        }
    }
    if (sheetPart.isEmpty())
        return workbook_text::noWorksheet(path);

    // The shared strings and the cell formats are parts a workbook may leave out.
    std::vector<QString> strings;
    if (const Relationship* rel = firstOfType(*rels, "/sharedStrings"); rel && part(rel->target, false, data)) {
        switch (sharedStrings(data.get(), limits, strings)) {
        case Parsed::Ok: break;
        case Parsed::Damaged: return unsound();
        case Parsed::TooMany:
            return workbook_text::tooManyStrings(path, limits);
        }
    }
    if (!failure.isEmpty())
        return failure;
    std::vector<bool> styles;
    if (const Relationship* rel = firstOfType(*rels, "/styles"); rel && part(rel->target, false, data)) {
        auto parsed = dateStyles(data.get(), limits);
        if (!parsed)
            return unsound();
        styles = std::move(*parsed);
    }
    if (!failure.isEmpty())
        return failure;

    if (!part(sheetPart, true, data))
        return failure;
    const SheetContext ctx{strings, styles, date1904};
    WorkbookSheet::Stored refusal = WorkbookSheet::Stored::Yes;
    switch (readCells(data.get(), ctx, limits, sheet, refusal)) {
    case SheetState::Ok: return QString();
    case SheetState::Damaged: return unsound();
    case SheetState::NotStored: return workbook_text::notStored(refusal, path, limits);
    }
    return QString();
}
