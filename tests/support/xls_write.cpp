/*
 * Builds a BIFF8 workbook stream in memory (globals, then one worksheet with a record for each
 * cell that holds a value) and wraps it in a minimal OLE2 compound file. That file is a header,
 * the FAT sectors, one directory sector with a root entry and a single stream entry, and then the
 * stream's sectors one after another. The stream has to be built first, because the sector counts,
 * the FAT chain and the directory's size field all come from its padded length. All integers are
 * written little-endian, one byte at a time.
 */
#include "xls_write.h"

#include <QFile>
#include <QStringList>
#include <cstring>

namespace xls {
namespace {

// These three are the compound file's special FAT values: a free sector, the end of a chain, and a
// sector that holds the FAT itself.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr int kSectorSize = 512;
// Streams up to this size live in the mini stream (some readers count the size itself in); the
// workbook stream is padded past it so that it can sit in ordinary sectors.
constexpr int kMiniStreamCutoff = 4096;

// Low byte first: put16(0x1234) appends 0x34 and then 0x12.
void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}
void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}
// Copies the double's bit pattern and writes it as two little-endian 32-bit halves, the low half
// first, so that 8 bytes come out in little-endian order.
void putDouble(QByteArray& out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    put32(out, quint32(bits & 0xFFFFFFFF));
    put32(out, quint32(bits >> 32));
}
// Writes UTF-16 code units with no length and no terminator. A character outside the basic plane
// takes two units, which matches QString::size().
void putUtf16(QByteArray& out, const QString& s)
{
    for (QChar ch : s)
        put16(out, ch.unicode());
}

// Every record is its 16-bit type, then the 16-bit length of its body, then the body.
void record(QByteArray& out, quint16 type, const QByteArray& body)
{
    put16(out, type);
    put16(out, quint16(body.size()));
    out.append(body);
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600); // BIFF8
    put16(b, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

QByteArray cellHead(int row, int col)
{
    QByteArray b;
    put16(b, quint16(row));
    put16(b, quint16(col));
    put16(b, 0x0F); // the default cell format
    return b;
}

// The Workbook stream: globals (code page, sheet, shared strings), then the sheet.
QByteArray workbookStream(const std::vector<Row>& rows, const QString& sheetName)
{
    // Collects each distinct non-empty text once, in the order it first appears. Cells refer to a
    // text by its position in this list (see indexOf below).
    QStringList strings;
    for (const Row& row : rows)
        for (const Value& v : row)
            if (const auto* s = std::get_if<QString>(&v); s && !s->isEmpty() && !strings.contains(*s))
                strings << *s;

    QByteArray sst;
    // Both counts are written as the number of distinct strings.
    put32(sst, quint32(strings.size()));
    put32(sst, quint32(strings.size()));
    for (const QString& s : strings) {
        // Each string is stored as its length in UTF-16 units, an option byte of 1 that marks
        // 16-bit characters, and then the units.
        put16(sst, quint16(s.size()));
        sst.append(char(1)); // UTF-16 characters
        putUtf16(sst, s);
    }

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray codepage;
    put16(codepage, 1200);
    record(globals, 0x0042, codepage);
    QByteArray sheet;
    put32(sheet, 0); // offset of the sheet's BOF, patched below
    sheet.append(char(0));
    sheet.append(char(0));
    // The sheet name's length is stored in a single byte.
    sheet.append(char(sheetName.size()));
    sheet.append(char(1));
    putUtf16(sheet, sheetName);
    // The sheet record's body begins after its 4-byte header, so this is where the offset
    // placeholder will sit in the stream. For example, if globals is 30 bytes long here, the
    // offset fills bytes 34 to 37.
    const int boundSheetAt = globals.size() + 4;
    record(globals, 0x0085, sheet);
    record(globals, 0x00FC, sst);
    record(globals, 0x000A, {});

    QByteArray body;
    record(body, 0x0809, bof(0x0010));
    // lastCol is the length of the longest row, which is one past the last column index: rows of 2
    // and 3 cells give 3.
    int lastCol = 0;
    for (const Row& row : rows)
        lastCol = std::max(lastCol, int(row.size()));
    QByteArray dims;
    put32(dims, 0);
    put32(dims, quint32(rows.size()));
    put16(dims, 0);
    put16(dims, quint16(lastCol));
    put16(dims, 0);
    record(body, 0x0200, dims);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[r].size()); ++c) {
            const Value& v = rows[r][c];
            QByteArray b = cellHead(r, c);
            if (const auto* s = std::get_if<QString>(&v)) {
                // No record is written for an empty text, and none for a std::monostate either,
                // since no branch below matches it.
                if (s->isEmpty()) // an empty text is an empty cell, as Excel writes it
                    continue;
                put32(b, quint32(strings.indexOf(*s)));
                record(body, 0x00FD, b);
            } else if (const auto* d = std::get_if<double>(&v)) {
                putDouble(b, *d);
                record(body, 0x0203, b);
            } else if (const auto* flag = std::get_if<bool>(&v)) {
                // Booleans and error values share one record type: the second byte is 0 for a
                // boolean and 1 for an error.
                b.append(char(*flag ? 1 : 0));
                b.append(char(0));
                record(body, 0x0205, b);
            } else if (const auto* e = std::get_if<Error>(&v)) {
                b.append(char(e->code));
                b.append(char(1));
                record(body, 0x0205, b);
            } else if (const auto* f = std::get_if<Formula>(&v)) {
                // The 8-byte result field holds either the cached double or, for an error or an
                // empty result, a marker. The marker is a first byte of 2 (error) or 3 (empty), a
                // zero byte, the error code or 0, three zero bytes, and 0xFFFF: 1+1+1+3+2 = 8
                // bytes.
                if (f->error || f->emptyResult) {
                    b.append(char(f->error ? 2 : 3));
                    b.append(char(0));
                    b.append(char(f->error ? f->errorCode : 0));
                    b.append(3, char(0));
                    put16(b, 0xFFFF);
                } else {
                    putDouble(b, f->cached);
                }
                // Option flags of 0 and 4 zero bytes come next, then the length of the formula's
                // tokens and the tokens themselves.
                put16(b, 0);
                put32(b, 0);
                if (f->error) { // the formula "=#N/A" and the like
                    // An error formula is 2 token bytes (the token and its error code). The other
                    // formula is 3 bytes (the token and a 16-bit value of 1).
                    put16(b, 2);
                    b.append(char(0x1C));
                    b.append(char(f->errorCode));
                } else { // "=1"
                    put16(b, 3);
                    b.append(char(0x1E));
                    put16(b, 1);
                }
                record(body, 0x0006, b);
            }
        }
    }
    record(body, 0x000A, {});

    QByteArray stream = globals + body;
    // The sheet's first record starts right where globals ends in the stream, so the sheet offset
    // is globals.size(). It is written little-endian into the 4-byte placeholder.
    const quint32 sheetOffset = quint32(globals.size());
    for (int i = 0; i < 4; ++i)
        stream[boundSheetAt + i] = char((sheetOffset >> (8 * i)) & 0xFF);
    // A stream of at most 4096 bytes is padded to 4097 bytes, so that its size is above the
    // cutoff. A 600-byte stream thus takes 9 sectors.
    if (stream.size() <= kMiniStreamCutoff) // zero bytes after the last record end the stream
        stream.append(kMiniStreamCutoff + 1 - stream.size(), char(0));
    return stream;
}

// Builds one 128-byte directory entry. The name is padded to 64 bytes and followed by its byte
// length including the terminator, ((n+1)*2), then the type, the colour, two free sibling links
// and the child. After 36 zero bytes come the start sector, the size and 4 more zero bytes.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    putUtf16(e, name);
    e.append(64 - e.size(), char(0));
    put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    e.append(char(type));
    e.append(char(1)); // black
    put32(e, kFreeSector);
    put32(e, kFreeSector);
    put32(e, child);
    e.append(16 + 4 + 8 + 8, char(0));
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

} // namespace

bool writeXls(const QString& path, const std::vector<Row>& rows, const QString& sheetName, const QString& streamName)
{
    const QByteArray stream = workbookStream(rows, sheetName);
    // Rounds up to whole sectors: (4097 + 511) / 512 = 9.
    const int streamSectors = (stream.size() + kSectorSize - 1) / kSectorSize;
    constexpr int kEntriesPerFatSector = kSectorSize / 4;
    int fatSectors = 1;
    // The FAT must have an entry for its own sectors, the directory sector and every stream
    // sector, at 128 entries per sector. With 9 stream sectors, one FAT sector is enough, since
    // 128 >= 1 + 1 + 9.
    while (fatSectors * kEntriesPerFatSector < fatSectors + 1 + streamSectors)
        ++fatSectors;
    // The header can list only 109 FAT sectors and no further FAT-list sectors are written, so a
    // larger stream is refused.
    if (fatSectors > 109)
        return false;
    // The layout is FAT sectors from 0, then the directory, then the stream in consecutive
    // sectors.
    const quint32 dirSector = quint32(fatSectors);
    const quint32 firstStreamSector = dirSector + 1;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, char(0));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9); // 512-byte sectors
    put16(header, 6); // 64-byte mini sectors
    header.append(6, char(0));
    // There are no directory-sector count, no mini FAT and no further FAT list: the mini FAT and
    // FAT-list starts are set to end-of-chain with counts of 0.
    put32(header, 0);
    put32(header, quint32(fatSectors));
    put32(header, dirSector);
    put32(header, 0);
    put32(header, kMiniStreamCutoff);
    put32(header, kEndOfChain);
    put32(header, 0);
    put32(header, kEndOfChain);
    put32(header, 0);
    // The header's 109 FAT slots name sectors 0 to fatSectors-1 and leave the rest free, which
    // fills the header to 512 bytes.
    for (int i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? quint32(i) : kFreeSector);

    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, kFatSector);
    put32(fat, kEndOfChain); // the directory
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 < streamSectors ? firstStreamSector + quint32(i) + 1 : kEndOfChain);
    while (fat.size() < fatSectors * kSectorSize)
        put32(fat, kFreeSector);

    // The root entry (type 5) has no mini stream, so its start is end-of-chain and its size 0. Its
    // child is entry 1, the stream (type 2). Empty entries fill the sector up to four entries.
    QByteArray dir = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0)
        + directoryEntry(streamName, 2, kFreeSector, firstStreamSector, quint32(stream.size()));
    while (dir.size() < kSectorSize)
        dir += directoryEntry(QString(), 0, kFreeSector, 0, 0);

    QByteArray body = stream;
    body.append(streamSectors * kSectorSize - stream.size(), char(0));

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when the file opened and every byte of the file was written.
    return f.write(header + fat + dir + body) == header.size() + fat.size() + dir.size() + body.size();
}

} // namespace xls
