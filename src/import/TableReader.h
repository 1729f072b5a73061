// Reading the rows of a table file for import: CSV as spreadsheet programs
// write it, and the program's own spreadsheet export (an HTML table). The
// file is read in chunks of about a megabyte, a row at a time, so a large
// file is never held whole. A row's cells are kept as the file's bytes
// (nextRaw) and decoded when wanted as text (next); the import stores a cell
// in Windows-1252 straight from its bytes.
//
// CSV: comma or semicolon, whichever the first line holds more of outside
// quotes; quoted cells with doubled quotes, separators and line breaks
// inside; CRLF, LF or CR line ends; UTF-8 with or without byte order mark,
// and anything that is not valid UTF-8 throughout read as Windows-1252.
// Empty lines are skipped.
//
// HTML table: one row per <tr>, one cell per <td> or <th>, tags inside a cell
// dropped (<br> becomes a line break), the character references decoded; the
// encoding named by the page's charset, Windows-1252 by default.
//
// vCard: a file that begins "BEGIN:VCARD" is read as a table of clients (see
// vcard::openReader).
//
// A binary spreadsheet (the office suites' own .xls, .xlsx or .ods) is refused
// with a FormatError that says to save it as CSV.
#pragma once

#include "storage/MessageError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace import {

// The file's content cannot be imported; message() is the text for the user.
class FormatError : public MessageError {
  public:
    using MessageError::MessageError;
};

// A table has at most this many columns: a row with more is refused. A cell
// keeps at most this many bytes (a field holds far fewer): the rest is
// skipped, and the value counts as cut when stored.
inline constexpr qsizetype kMostColumns = 1000;
inline constexpr qsizetype kMostCellBytes = 64 * 1024;
// A row (a vCard's line) takes at most this many bytes of the file, the
// skipped ends of long cells included: a longer one is refused, so a file
// of one endless line is refused as soon as that is plain. (The reader
// checks it a megabyte at a time: a row up to a megabyte longer may pass.)
inline constexpr qint64 kMostRowBytes = 64 * 1024 * 1024;

// Called now and then with the bytes read and the file's size; returning
// false stops the pass.
using Progress = std::function<bool(qint64 done, qint64 total)>;

enum class TableKind { Csv, Html, VCard };
enum class TableEncoding { Utf8, Windows1252 };

// A row as the file holds it: the bytes of its cells one after another, in
// the file's encoding, an HTML table's character references not yet decoded
// (TableReader::textInto gives a cell as text). Kept from row to row, so that a
// long table is read without an allocation for each cell.
struct RawRow {
    std::string bytes;
    std::vector<qsizetype> ends; // where each cell ends in `bytes`

    qsizetype size() const { return qsizetype(ends.size()); }
    QByteArrayView cell(qsizetype i) const {
        const qsizetype from = i > 0 ? ends[size_t(i - 1)] : 0;
        return QByteArrayView(bytes.data() + from, ends[size_t(i)] - from);
    }
    // Where the cell being read began.
    qsizetype cellStart() const { return ends.empty() ? 0 : ends.back(); }
    void clear() {
        bytes.clear();
        ends.clear();
    }
};

class TableReader {
  public:
    virtual ~TableReader() = default;
    // The next row's cells, false after the last row. May raise StorageError
    // when the file cannot be read.
    virtual bool next(QStringList &cells) = 0;
    // The next row as the file's bytes, for a reader that keepsBytes() (a CSV
    // file and an HTML table); false after the last row, and from any other
    // reader.
    virtual bool nextRaw(RawRow &) { return false; }
    bool keepsBytes() const { return m_kind != TableKind::VCard; }
    // A cell of a raw row as next() gives it: decoded, and an HTML table's
    // character references decoded too.
    void textInto(QByteArrayView cell, QString &into) const;
    // Whether a cell's text is its bytes read as Windows-1252: a file in that
    // encoding, and no character reference in the cell.
    bool isPlain1252(QByteArrayView cell) const {
        return m_encoding == TableEncoding::Windows1252 &&
               (m_kind != TableKind::Html ||
                cell.isEmpty() || std::memchr(cell.data(), '&', size_t(cell.size())) == nullptr);
    }
    // Values of the row last read that no column holds (a vCard's second
    // e-mail, for one).
    virtual int droppedInRow() const { return 0; }

    TableKind kind() const { return m_kind; }
    TableEncoding encoding() const { return m_encoding; }
    // The CSV separator (0 for an HTML table).
    char separator() const { return m_separator; }
    // Bytes read so far and in all, for a progress bar.
    qint64 position() const { return m_consumed + m_pos; }
    qint64 size() const { return m_size; }

  protected:
    TableReader(const QString &path, qint64 start, TableKind kind, TableEncoding encoding);
    // A row starts here: kMostRowBytes counts from it.
    void startRow() { m_rowStart = position(); }
    // The next byte, or -1 at the end of the file.
    int get() {
        if (m_pos >= m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_chunk.constData()[m_pos++]);
    }
    int peek() {
        if (m_pos >= m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_chunk.constData()[m_pos]);
    }
    // The bytes read from the file and not yet taken (empty at its end), and
    // taking `n` of them.
    QByteArrayView buffered() {
        if (m_pos >= m_end && !refill())
            return {};
        return QByteArrayView(m_chunk.constData() + m_pos, m_end - m_pos);
    }
    void take(qsizetype n) { m_pos += n; }
    // Appends to `into` the bytes before the next `stop` (or to the end of the
    // file), no more than kMostCellBytes in all, and leaves `stop` unread.
    void appendUntil(char stop, QByteArray &into);
    // The same for the row's open cell, which holds no more than
    // kMostCellBytes.
    void appendUntil(char stop, RawRow &row);
    // Adds a byte to the row's open cell, unless the cell is full.
    static void addByte(RawRow &row, int c) {
        if (qsizetype(row.bytes.size()) - row.cellStart() < kMostCellBytes)
            row.bytes.push_back(char(c));
    }
    // Ends the row's open cell; raises FormatError past kMostColumns.
    static void endCell(RawRow &row);
    // next() for a reader of raw rows: each cell of nextRaw() as text.
    bool nextAsText(QStringList &cells);
    // The cells of a row are written over the strings of the row before,
    // so that a long table is read without an allocation for each cell:
    // a row starts with startCells(), ends with endCells().
    void startCells() { m_cellCount = 0; }
    qsizetype cellCount() const { return m_cellCount; }
    void endCells(QStringList &cells) const { cells.resize(m_cellCount); }
    // The string of the row's next cell; raises FormatError past
    // kMostColumns.
    QString &nextCell(QStringList &cells);
    QString decode(const QByteArray &bytes) const;

    TableKind m_kind;
    TableEncoding m_encoding;
    char m_separator = 0;

  private:
    bool refill();
    // Takes the bytes before the next `stop` (or to the end of the file),
    // leaving `stop` unread, and gives `keep` the first `room` of them, a run
    // of (pointer, length) at a time.
    template <class Keep> void takeUntil(char stop, qsizetype room, Keep keep);

    QString m_path;
    QFile m_file;
    QByteArray m_chunk;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qint64 m_consumed = 0; // bytes before the current chunk
    qint64 m_size = 0;
    qint64 m_rowStart = 0;
    qsizetype m_cellCount = 0;
    RawRow m_row; // nextAsText()'s
};

// Opens `path` and tells CSV from HTML, the encoding and the separator by its
// content. Raises StorageError::unableToRead(<path>) when it cannot be
// read, FormatError for a binary spreadsheet. Telling the encoding may read
// the whole file (once for a file opened again unchanged); `progress` hears
// of it, and when it stops the reading no reader is returned.
std::unique_ptr<TableReader> openTable(const QString &path, const Progress &progress = {});

} // namespace import
