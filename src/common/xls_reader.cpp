// The .xls side of the workbook reader. freexl reads the cell values, but it reports booleans and
// error values alike as the numbers 0 and 1 and leaves formula cells empty, and it sizes its cell
// table by what each sheet declares. So the Workbook stream is first walked here, within the caps:
// the sheets' sizes are checked before freexl allocates anything, and the first worksheet's
// booleans, error values and stored formula results are taken from their own records.

#include "common/numbers.h"
#include "common/workbook_formats.h"

#include <QFile>
#include <cstring>
#include <freexl.h>
#include <map>
#include <optional>
#include <vector>

namespace {

// freexl keeps one value per cell of each sheet's declared range.
constexpr qint64 kMaxSpannedCells = 4'000'000;

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
// The size of a stream read to the end of its chain.
constexpr quint64 kWholeChain = ~quint64(0);

quint16 le16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 le32(const char* p) { return quint32(le16(p)) | (quint32(le16(p + 2)) << 16); }

enum class Trouble { None, Damaged, TooLarge, Encrypted, NoWorksheet, SpanTooLarge, TooManyCells, TooManyStrings };

// The OLE2 compound file around the Workbook stream.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray bytes) : file_(std::move(bytes)) {}

    // The Workbook (or, from Excel 95, Book) stream.
    Trouble workbookStream(qint64 maxBytes, QByteArray& out)
    {
        if (file_.size() < 512)
            return Trouble::Damaged;
        const int shift = le16(file_.constData() + 0x1E);
        if ((shift != 9 && shift != 12) || le16(file_.constData() + 0x20) != 6)
            return Trouble::Damaged;
        sectorSize_ = 1 << shift;
        // A short last sector reads as if padded with zeros.
        if (file_.size() % sectorSize_ != 0)
            file_.append(QByteArray(sectorSize_ - file_.size() % sectorSize_, '\0'));
        sectorCount_ = quint32(file_.size() / sectorSize_ - 1);
        const char* h = file_.constData();
        if (!readFat(le32(h + 0x2C), le32(h + 0x44), le32(h + 0x48)))
            return Trouble::Damaged;

        // The directory's size is its chain's; every other stream is read no further than its size.
        const auto directory = chainBytes(le32(h + 0x30), kWholeChain);
        if (!directory)
            return Trouble::Damaged;
        struct Entry {
            quint32 start = 0;
            quint64 size = 0;
        };
        std::optional<Entry> root, workbook, book;
        bool encryptedPackage = false; // a password-protected .xlsx travels in a compound file
        for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
            const char* e = directory->constData() + at;
            const int nameBytes = le16(e + 64);
            const int type = quint8(e[66]);
            QString name;
            if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
                name = QString::fromUtf16(reinterpret_cast<const char16_t*>(e), nameBytes / 2 - 1);
            const Entry entry{le32(e + 116), le32(e + 120)};
            if (type == 5 && !root)
                root = entry;
            else if (type == 2 && name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0)
                workbook = entry;
            else if (type == 2 && name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)
                book = entry;
            else if (type == 2 && name == QLatin1String("EncryptedPackage"))
                encryptedPackage = true;
        }
        const std::optional<Entry> stream = workbook ? workbook : book;
        if (!stream && encryptedPackage)
            return Trouble::Encrypted;
        if (!stream || !root)
            return Trouble::Damaged;
        if (qint64(stream->size) > maxBytes)
            return Trouble::TooLarge;

        std::optional<QByteArray> bytes;
        if (stream->size < le32(h + 0x38)) { // a small stream lives in the mini stream
            const auto miniFatBytes = chainBytes(le32(h + 0x3C), quint64(le32(h + 0x40)) * sectorSize_);
            const auto container = chainBytes(root->start, root->size);
            if (!miniFatBytes || !container)
                return Trouble::Damaged;
            std::vector<quint32> miniFat;
            miniFat.reserve(size_t(miniFatBytes->size() / 4));
            for (qsizetype i = 0; i + 4 <= miniFatBytes->size(); i += 4)
                miniFat.push_back(le32(miniFatBytes->constData() + i));
            bytes = chainIn(*container, miniFat, stream->start, 64, stream->size);
        } else {
            bytes = chainBytes(stream->start, stream->size);
        }
        if (!bytes || quint64(bytes->size()) < stream->size)
            return Trouble::Damaged;
        out = bytes->left(qsizetype(stream->size));
        return Trouble::None;
    }

private:
    bool readFat(quint32 fatSectors, quint32 difatStart, quint32 difatSectors)
    {
        if (fatSectors > sectorCount_)
            return false;
        std::vector<quint32> fatSectorList;
        for (quint32 i = 0; i < std::min<quint32>(fatSectors, 109); ++i)
            fatSectorList.push_back(le32(file_.constData() + 0x4C + 4 * i));
        quint32 difat = difatStart;
        for (quint32 n = 0; n < difatSectors && fatSectorList.size() < fatSectors; ++n) {
            const char* s = sector(difat);
            if (!s)
                return false;
            const int perSector = sectorSize_ / 4 - 1;
            for (int i = 0; i < perSector && fatSectorList.size() < fatSectors; ++i)
                fatSectorList.push_back(le32(s + 4 * i));
            difat = le32(s + 4 * perSector);
        }
        if (fatSectorList.size() < fatSectors)
            return false;
        for (quint32 n : fatSectorList) {
            const char* s = sector(n);
            if (!s)
                return false;
            for (int i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(le32(s + 4 * i));
        }
        return true;
    }

    // A whole sector, or nullptr when it lies outside the file.
    const char* sector(quint32 n) const
    {
        return n < sectorCount_ ? file_.constData() + qint64(n + 1) * sectorSize_ : nullptr;
    }

    // The bytes of the chain of sectors from start, up to size bytes (a sector's worth more at
    // most). A chain visits each sector once and never more sectors than the file holds: one that
    // comes back to a sector, or leaves the file, is damaged.
    std::optional<QByteArray> chainBytes(quint32 start, quint64 size) const
    {
        const quint64 wanted = std::min<quint64>(size, quint64(sectorCount_) * quint64(sectorSize_));
        QByteArray out;
        std::vector<bool> seen(sectorCount_);
        for (quint32 n = start; quint64(out.size()) < wanted && n != kEndOfChain; n = fat_[n]) {
            const char* s = sector(n);
            if (!s || n >= fat_.size() || seen[n])
                return std::nullopt;
            seen[n] = true;
            out.append(s, sectorSize_);
        }
        return out;
    }

    // The same within the mini stream: 64-byte sectors of container, chained by table.
    static std::optional<QByteArray> chainIn(const QByteArray& container, const std::vector<quint32>& table,
                                             quint32 start, int unit, quint64 size)
    {
        const size_t count = size_t(container.size() / unit);
        QByteArray out;
        std::vector<bool> seen(count);
        for (quint32 n = start; quint64(out.size()) < size && n != kEndOfChain; n = table[n]) {
            if (n >= table.size() || n >= count || seen[n])
                return std::nullopt;
            seen[n] = true;
            out.append(container.constData() + qint64(n) * unit, unit);
        }
        return out;
    }

    QByteArray file_;
    int sectorSize_ = 512;
    quint32 sectorCount_ = 0;
    std::vector<quint32> fat_;
};

struct Record {
    quint16 type = 0;
    const char* data = nullptr;
    int size = 0;
};

// The records of the Workbook stream from a position on.
class Records {
public:
    Records(const QByteArray& stream, qsizetype from) : s_(stream), at_(from) {}

    // The next record; false at the end. A record running past the stream is a fault.
    bool next(Record& r)
    {
        if (at_ + 4 > s_.size())
            return false;
        r.type = le16(s_.constData() + at_);
        r.size = le16(s_.constData() + at_ + 2);
        if (r.type == 0 && r.size == 0)
            return false;
        if (at_ + 4 + r.size > s_.size()) {
            broken_ = true;
            return false;
        }
        r.data = s_.constData() + at_ + 4;
        at_ += 4 + r.size;
        return true;
    }
    bool peekType(quint16 type) const { return at_ + 4 <= s_.size() && le16(s_.constData() + at_) == type; }
    bool broken() const { return broken_; }

private:
    const QByteArray& s_;
    qsizetype at_;
    bool broken_ = false;
};

enum : quint16 {
    kFormula = 0x0006, kEof = 0x000A, kFilePass = 0x002F, kContinue = 0x003C, kBoundSheet = 0x0085,
    kMulRk = 0x00BD, kMulBlank = 0x00BE, kRString = 0x00D6, kSst = 0x00FC, kLabelSst = 0x00FD, kDimensions = 0x0200,
    kBlank = 0x0201, kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205, kString = 0x0207, kRk = 0x027E,
    kBof = 0x0809,
};

struct SheetEntry {
    quint32 offset;
    bool worksheet;
};

struct Scan {
    bool biff8 = true;
    std::vector<SheetEntry> sheets;
    int firstWorksheet = -1; // index among all sheets
    // The first worksheet's cells that freexl cannot tell: by (row, col).
    std::map<std::pair<int, int>, WorkbookCell> special;
};

// A formula's text result, from its STRING record and any CONTINUE records after it; nullopt
// when it cannot be read as text.
std::optional<QString> formulaString(const Record& rec, Records& records, bool biff8)
{
    if (rec.size < 2)
        return std::nullopt;
    int remaining = le16(rec.data);
    if (!biff8) {
        const QByteArray bytes(rec.data + 2, std::min(remaining, rec.size - 2));
        for (char c : bytes)
            if (quint8(c) >= 0x80) // a code page text that only the file's code page can decode
                return std::nullopt;
        return bytes.size() == remaining ? std::optional<QString>(QString::fromLatin1(bytes)) : std::nullopt;
    }
    QString text;
    const char* p = rec.data + 2;
    int left = rec.size - 2;
    while (true) {
        if (left < 1)
            return std::nullopt;
        const bool wide = (quint8(*p) & 1) != 0;
        ++p;
        --left;
        const int chars = std::min(remaining, wide ? left / 2 : left);
        if (wide)
            text += QString::fromUtf16(reinterpret_cast<const char16_t*>(p), chars);
        else
            text += QString::fromLatin1(p, chars);
        remaining -= chars;
        if (remaining == 0)
            return text;
        Record more;
        if (!records.peekType(kContinue) || !records.next(more))
            return std::nullopt;
        p = more.data;
        left = more.size;
    }
}

// The value a FORMULA record stored for its cell.
WorkbookCell formulaValue(const Record& rec, Records& records, bool biff8)
{
    using Kind = WorkbookCell::Kind;
    const char* result = rec.data + 6;
    if (le16(result + 6) != 0xFFFF) {
        double v;
        std::memcpy(&v, result, sizeof v);
        return {Kind::Number, plainNumber(v)};
    }
    switch (quint8(result[0])) {
    case 0: { // text, in the STRING record that follows
        Record str;
        if (!records.peekType(kString) || !records.next(str))
            return {Kind::Uncalculated, QString()};
        const auto text = formulaString(str, records, biff8);
        return text && !text->isEmpty() ? WorkbookCell{Kind::Text, *text} : WorkbookCell{Kind::Uncalculated, QString()};
    }
    case 1: return {Kind::Boolean, result[2] ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    case 2: return {Kind::Error, biffErrorText(quint8(result[2]))};
    // An empty result is what writers leave for the spreadsheet to calculate on opening: the
    // value is not in the file, so the cell must not read as an empty one.
    default: return {Kind::Uncalculated, QString()};
    }
}

// Walks the workbook globals and every worksheet: finds the first worksheet, refuses an encrypted
// file and sheets spanning more cells than freexl should hold, and keeps the first worksheet's
// booleans, error values and formula results.
Trouble scanStream(const QByteArray& stream, int maxCells, int maxSharedStrings, Scan& scan)
{
    Records globals(stream, 0);
    Record r;
    if (!globals.next(r) || r.type != kBof || r.size < 4)
        return Trouble::Damaged;
    const quint16 version = le16(r.data);
    if (version != 0x0600 && version != 0x0500)
        return Trouble::Damaged;
    scan.biff8 = version == 0x0600;
    while (globals.next(r) && r.type != kEof) {
        if (r.type == kFilePass)
            return Trouble::Encrypted;
        // freexl makes room for as many shared strings as the table declares before reading any.
        if (r.type == kSst && r.size >= 8) {
            const quint32 unique = le32(r.data + 4);
            if (unique > quint64(stream.size()) / 3)
                return Trouble::Damaged;
            if (unique > quint32(maxSharedStrings))
                return Trouble::TooManyStrings;
        }
        if (r.type == kBoundSheet && r.size >= 6) {
            const bool worksheet = quint8(r.data[5]) == 0;
            if (worksheet && scan.firstWorksheet < 0)
                scan.firstWorksheet = int(scan.sheets.size());
            scan.sheets.push_back({le32(r.data), worksheet});
        }
    }
    if (globals.broken())
        return Trouble::Damaged;
    if (scan.firstWorksheet < 0)
        return Trouble::NoWorksheet;

    // freexl sizes a table for every sheet, charts included, by the largest range it meets in the
    // sheet's records, nested ones too.
    qint64 spanned = 0;
    for (int i = 0; i < int(scan.sheets.size()); ++i) {
        const bool first = i == scan.firstWorksheet;
        Records records(stream, scan.sheets[size_t(i)].offset);
        if (!records.next(r) || r.type != kBof)
            return Trouble::Damaged;
        qint64 rows = 0, cols = 0;
        int depth = 1; // charts and the like nest their own BOF … EOF
        while (depth > 0 && records.next(r)) {
            if (r.type == kBof) {
                ++depth;
                continue;
            }
            if (r.type == kEof) {
                --depth;
                continue;
            }
            if (r.type == kDimensions) {
                if (scan.biff8 && r.size >= 12) {
                    rows = std::max<qint64>(rows, le32(r.data + 4));
                    cols = std::max<qint64>(cols, le16(r.data + 10));
                } else if (!scan.biff8 && r.size >= 8) {
                    rows = std::max<qint64>(rows, le16(r.data + 2));
                    cols = std::max<qint64>(cols, le16(r.data + 6));
                }
                continue;
            }
            if (depth > 1)
                continue;
            const bool cellRecord = r.type == kFormula || r.type == kBlank || r.type == kNumber || r.type == kLabel
                || r.type == kBoolErr || r.type == kRk || r.type == kMulRk || r.type == kMulBlank
                || r.type == kRString || r.type == kLabelSst;
            if (!cellRecord)
                continue;
            if (r.size < 6)
                return Trouble::Damaged;
            const int row = le16(r.data);
            int col = le16(r.data + 2);
            if (r.type == kMulRk || r.type == kMulBlank)
                col = le16(r.data + r.size - 2);
            rows = std::max<qint64>(rows, row + 1);
            cols = std::max<qint64>(cols, col + 1);
            if (!first)
                continue;
            if ((r.type == kFormula || r.type == kBoolErr) && int(scan.special.size()) >= maxCells)
                return Trouble::TooManyCells;
            if (r.type == kFormula && r.size >= 20)
                scan.special[{row, col}] = formulaValue(r, records, scan.biff8);
            else if (r.type == kBoolErr && r.size >= 8)
                scan.special[{row, col}] = r.data[7] ? WorkbookCell{WorkbookCell::Kind::Error, biffErrorText(quint8(r.data[6]))}
                                                     : WorkbookCell{WorkbookCell::Kind::Boolean, r.data[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
        }
        if (records.broken())
            return Trouble::Damaged;
        spanned += rows * cols;
        if (spanned > kMaxSpannedCells)
            return Trouble::SpanTooLarge;
    }
    return Trouble::None;
}

WorkbookCell freexlCell(const FreeXL_CellValue& v)
{
    using Kind = WorkbookCell::Kind;
    switch (v.type) {
    case FREEXL_CELL_INT: return {Kind::Number, QString::number(v.value.int_value)};
    case FREEXL_CELL_DOUBLE: return {Kind::Number, plainNumber(v.value.double_value)};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return {Kind::Text, QString::fromUtf8(v.value.text_value)};
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME: return {Kind::Date, QString::fromUtf8(v.value.text_value)};
    case FREEXL_CELL_DATETIME: {
        QString text = QString::fromUtf8(v.value.text_value);
        if (text.endsWith(QLatin1String(" 00:00:00")))
            text.chop(9);
        return {Kind::Date, text};
    }
    default: return {};
    }
}

class FreexlHandle {
public:
    explicit FreexlHandle(const QString& path)
    {
        // freexl may report success and still hand back no workbook.
        if (freexl_open(QFile::encodeName(path).constData(), &handle_) != FREEXL_OK && handle_) {
            freexl_close(handle_);
            handle_ = nullptr;
        }
    }
    ~FreexlHandle()
    {
        if (handle_)
            freexl_close(handle_);
    }
    FreexlHandle(const FreexlHandle&) = delete;
    FreexlHandle& operator=(const FreexlHandle&) = delete;
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

QString unreadable(const QString& path)
{
    return workbook_text::damaged(path) + QStringLiteral("可以在Excel中把它另存为.xlsx工作簿后再导入。");
}

} // namespace

QString readXlsSheet(const QString& path, const WorkbookLimits& limits, WorkbookSheet& sheet)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return workbook_text::damaged(path);
    CompoundFile compound(file.readAll());
    file.close();

    QByteArray stream;
    Scan scan;
    Trouble trouble = compound.workbookStream(std::min(limits.maxPartBytes, limits.maxTotalBytes), stream);
    if (trouble == Trouble::None)
        trouble = scanStream(stream, limits.maxCells, limits.maxSharedStrings, scan);
    switch (trouble) {
    case Trouble::None: break;
    case Trouble::Damaged: return unreadable(path);
    case Trouble::TooLarge: return workbook_text::tooLarge(path, limits);
    case Trouble::Encrypted: return workbook_text::encrypted(path);
    case Trouble::NoWorksheet: return workbook_text::noWorksheet(path);
    case Trouble::SpanTooLarge: return QStringLiteral("文件“%1”的工作表范围过大，不能导入。").arg(path);
    case Trouble::TooManyCells: return workbook_text::notStored(WorkbookSheet::Stored::TooManyCells, path, limits);
    case Trouble::TooManyStrings: return workbook_text::tooManyStrings(path, limits);
    }

    FreexlHandle xl(path);
    if (!xl.get())
        return unreadable(path);
    unsigned int info = 0;
    if (freexl_get_info(xl.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return workbook_text::encrypted(path);
    // freexl lists the sheets as the workbook does.
    unsigned int count = 0;
    if (freexl_get_info(xl.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count != scan.sheets.size()
        || freexl_select_active_worksheet(xl.get(), quint16(scan.firstWorksheet)) != FREEXL_OK)
        return unreadable(path);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xl.get(), &rows, &cols) != FREEXL_OK)
        return unreadable(path);

    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xl.get(), r, c, &value) != FREEXL_OK)
                return unreadable(path);
            const auto stored = sheet.set(int(r), int(c), freexlCell(value), limits);
            if (stored != WorkbookSheet::Stored::Yes)
                return workbook_text::notStored(stored, path, limits);
        }
    }
    // Set last, these win over what freexl made of the same cells.
    for (auto& [at, cell] : scan.special) {
        const auto stored = sheet.set(at.first, at.second, std::move(cell), limits);
        if (stored != WorkbookSheet::Stored::Yes)
            return workbook_text::notStored(stored, path, limits);
    }
    return QString();
}
