/*
 * Gives three ways to use an archive of fixed-size records. RecordFile reads and writes whole
 * records at an index it keeps. RecordAppend gathers new records in a buffer, writes them after
 * the existing ones and ends in commit or rollback. RecordScanner reads records in order through a
 * large buffer. All three open the file through openArchive, which refuses a file named like the
 * other layout's archive. Record counts are the file length divided by the record size, so a torn
 * trailing record is not counted; RecordAppend saves the starting length and that tail first, and
 * rollback puts both back.
 */
#include "RecordFile.h"

#include "Journal.h"

#include "RegularFile.h"
#include "StorageError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace {

QString shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// Opens the record file at `path` for `layout`. Returns false for a missing
// file opened for reading (an empty archive); raises for a file that cannot
// be opened or that bears the name of the other archive.
bool openArchive(QFile &file, const RecordLayout &layout, const QString &path, bool writable) {
    const QString name = QFileInfo(path).fileName();
    // The check goes by file name alone, ignoring case: opening with databaseLayout a path whose
    // name equals clientLayout's fileName throws, while the layout's own name or any other name
    // passes.
    for (const RecordLayout *other : {&databaseLayout, &clientLayout})
        if (other != &layout &&
            name.compare(QLatin1StringView(other->fileName), Qt::CaseInsensitive) == 0)
            throw StorageError(QStringLiteral("%1: questo file è l'archivio %2, non %3")
                                   .arg(shown(path), QLatin1StringView(other->fileName),
                                        QLatin1StringView(layout.fileName)));
    file.setFileName(path);
    // ReadWrite never truncates; it creates the file when it is missing.
    const auto mode = writable ? QIODevice::ReadWrite | QIODevice::Unbuffered : QIODevice::ReadOnly;
    switch (openRegularFile(file, mode)) {
    case OpenResult::Opened:
        return true;
    case OpenResult::Missing:
        return false;
    case OpenResult::Refused:
        break;
    }
    // Reached only from Refused, which breaks out of the switch; Opened and Missing return before
    // it.
    throw StorageError(QStringLiteral("%1: impossibile aprire l'archivio").arg(shown(path)));
}

} // namespace

RecordFile::~RecordFile() {
    close();
}

void RecordFile::fail(const QString &what) const {
    throw StorageError(QStringLiteral("%1: %2").arg(shown(m_path), what));
}

// m_layout doubles as the open flag: open() sets it only after openArchive returns, and close()
// clears it.
void RecordFile::ensureOpen() const {
    if (!m_layout)
        throw StorageError(QStringLiteral("archivio non aperto"));
}

// Layouts are compared by address, so a record of another layout object is refused even when the
// sizes match.
void RecordFile::checkLayout(const Record &record) const {
    if (&record.layout() != m_layout)
        fail(QStringLiteral("la scheda di %1 byte non è di questo archivio (%2 byte)")
                 .arg(record.layout().size)
                 .arg(m_layout->size));
}

// close() comes first so that a throwing openArchive leaves the object closed with m_layout null;
// m_layout and m_writable are set only once the file opened or was found missing.
void RecordFile::open(const RecordLayout &layout, const QString &path, bool writable) {
    close();
    m_path = path;
    m_index = 0;
    // The result is ignored: a missing file opened for reading leaves m_file closed while m_layout
    // is set, which size() reports as an empty archive.
    openArchive(m_file, layout, path, writable);
    m_layout = &layout;
    m_writable = writable;
}

void RecordFile::openOrCreate(const RecordLayout &layout, const QString &path) {
    open(layout, path, true);
}

void RecordFile::openForReading(const RecordLayout &layout, const QString &path) {
    open(layout, path, false);
}

qint64 RecordFile::size() const {
    ensureOpen();
    // Integer division drops a torn tail: 250 bytes with 100-byte records gives 2.
    return m_file.isOpen() ? m_file.size() / m_layout->size : 0;
}

void RecordFile::seek(qint64 index) {
    ensureOpen();
    // index may equal size(), placing the next write just past the last whole record; messages
    // number records from 1.
    if (index < 0 || index > size())
        fail(QStringLiteral("la scheda %1 non esiste").arg(index + 1));
    m_index = index;
}

void RecordFile::read(Record &record) {
    ensureOpen();
    checkLayout(record);
    const int recordSize = m_layout->size;
    if (m_index >= size())
        fail(QStringLiteral("lettura oltre l'ultima scheda"));
    // Each read seeks to its own offset, so the position left by earlier calls does not matter.
    if (!m_file.seek(m_index * recordSize) || m_file.read(record.data(), recordSize) != recordSize)
        fail(QStringLiteral("impossibile leggere la scheda %1").arg(m_index + 1));
    ++m_index;
}

void RecordFile::write(const Record &record) {
    ensureOpen();
    checkLayout(record);
    if (!m_writable)
        fail(QStringLiteral("archivio aperto in sola lettura"));
    const int recordSize = m_layout->size;
    // The record goes to m_index * size, overwriting one or extending the file, and is flushed
    // before m_index moves on.
    if (!m_file.seek(m_index * recordSize) ||
        m_file.write(record.data(), recordSize) != recordSize || !m_file.flush())
        fail(QStringLiteral("impossibile scrivere la scheda %1").arg(m_index + 1));
    ++m_index;
}

void RecordFile::close() {
    if (m_file.isOpen())
        m_file.close();
    // With m_layout cleared, any later read, write, seek or size call fails in ensureOpen.
    m_layout = nullptr;
}

RecordAppend::RecordAppend(const RecordLayout &layout, const QString &path)
    : m_layout(layout), m_path(path) {
    const QFileInfo info(path);
    // Tested before openArchive, which may create the file.
    m_created = !info.exists();
    // What the append touches is kept before the file is opened (which may
    // create it): its length, and the bytes of a torn trailing record.
    if (m_created || info.isFile()) {
        // The Change is made only for a missing path or a regular file, and begun before any byte
        // of the archive is touched.
        m_change = std::make_unique<Change>(AppFolder(info.absolutePath()), Change::Kind::Import);
        const qint64 size = m_created ? 0 : info.size();
        // The range kept is the torn tail: a 2050-byte file with 100-byte records gives offset
        // 2000, length 50; a new file gives 0 and 0.
        m_change->keepRange(info.fileName(), size - size % layout.size, size % layout.size);
        m_change->begin();
    }
    openArchive(m_file, layout, path, true);
    m_open = true;
    m_startBytes = m_file.size();
    const qint64 whole = m_startBytes - m_startBytes % layout.size;
    // Only a torn tail is read: with 2050 bytes and 100-byte records, bytes 2000-2049 go into
    // m_tail; with whole records m_tail stays empty.
    if (whole < m_startBytes &&
        (!m_file.seek(whole) || (m_tail = m_file.read(m_startBytes - whole)).size() !=
                                    m_startBytes - whole)) {
        // m_open goes false before the throw, so this append counts as finished.
        m_open = false;
        fail(QStringLiteral("impossibile leggere la fine dell'archivio"));
    }
    // About a megabyte of whole records, never fewer than one: 100-byte records give 10,485
    // records, 1,048,500 bytes.
    m_buffer.resize(qsizetype(std::max(1, (1 << 20) / layout.size)) * layout.size);
}

RecordAppend::~RecordAppend() {
    // An append neither committed nor rolled back is undone here; errors are swallowed because a
    // throwing destructor would end the program.
    if (m_open) {
        try {
            rollback();
        } catch (const StorageError &) {
            // Nothing more can be done here; the caller was told of the first failure.
        }
    }
}

void RecordAppend::fail(const QString &what) const {
    throw StorageError(QStringLiteral("%1: %2").arg(shown(m_path), what));
}

// The caller sees the write failure, not any error from undoing it.
void RecordAppend::failAndRollBack(const QString &what) {
    try {
        rollback();
    } catch (const StorageError &) {
    }
    fail(what);
}

void RecordAppend::add(const Record &record) {
    if (&record.layout() != &m_layout)
        fail(QStringLiteral("la scheda di %1 byte non è di questo archivio (%2 byte)")
                 .arg(record.layout().size)
                 .arg(m_layout.size));
    if (!m_open)
        fail(QStringLiteral("aggiunta già conclusa"));
    // The buffer is written out only when the next record would not fit.
    if (m_used + m_layout.size > m_buffer.size())
        writeBuffer();
    std::memcpy(m_buffer.data() + m_used, record.data(), size_t(m_layout.size));
    m_used += m_layout.size;
    ++m_added;
}

void RecordAppend::writeBuffer() {
    if (m_used == 0)
        return;
    // Offsets count whole records: with startCount() 20, 349 records already written and 100-byte
    // records, the batch starts at byte 36,900.
    const qint64 at = startCount() * m_layout.size + m_written * m_layout.size;
    // failAndRollBack throws, so on failure neither the sync hint nor the counters below run.
    if (!m_file.seek(at) || m_file.write(m_buffer.constData(), m_used) != m_used ||
        !m_file.flush())
        failAndRollBack(QStringLiteral("impossibile scrivere la scheda %1")
                            .arg(startCount() + m_written + 1));
    // The disk starts on what was just written while the next records are
    // made, so that the sync at the commit finds little left to do. Only a
    // hint: a failure here is met by that sync.
    ::sync_file_range(m_file.handle(), at, m_used, SYNC_FILE_RANGE_WRITE);
    // m_written grows only after a successful write, which keeps the offset above right for the
    // next batch.
    m_written += m_used / m_layout.size;
    m_used = 0;
}

void RecordAppend::commit() {
    if (!m_open)
        fail(QStringLiteral("aggiunta già conclusa"));
    // The last partial batch goes out first; if it fails the append is rolled back and the throw
    // skips closing and committing.
    writeBuffer();
    m_open = false;
    m_file.close();
    if (m_change)
        m_change->commit();
}

void RecordAppend::rollback() {
    // After commit or an earlier rollback a second call does nothing.
    if (!m_open)
        return;
    m_open = false;
    m_used = 0;
    // The file is cut back to its first length and the saved tail rewritten: for 2050 start bytes
    // and a 50-byte tail, the file becomes 2050 bytes and bytes 2000-2049 are written again.
    const qint64 whole = m_startBytes - m_tail.size();
    const bool restored = m_file.resize(m_startBytes) &&
                          (m_tail.isEmpty() || (m_file.seek(whole) &&
                                                m_file.write(m_tail) == m_tail.size() &&
                                                m_file.flush()));
    m_file.close();
    // A file this append created, empty at the start, is removed entirely.
    if (m_created && m_startBytes == 0)
        QFile::remove(m_path);
    // A failed restore throws before m_change->rollback, so the Change is then left as it is.
    if (!restored)
        fail(QStringLiteral("impossibile riportare l'archivio alla lunghezza iniziale"));
    if (m_change)
        m_change->rollback();
}

RecordScanner::RecordScanner(const RecordLayout &layout, const QString &path)
    : m_path(path), m_recordSize(layout.size) {
    // A missing archive is no error: the scanner returns with the file closed and no buffer.
    if (!openArchive(m_file, layout, path, false))
        return;
    m_count = m_file.size() / m_recordSize;
    // About a megabyte per read, in whole records.
    m_buffer.resize(qsizetype(std::max(1, (1 << 20) / m_recordSize)) * m_recordSize);
}

void RecordScanner::limit(qint64 first, qint64 end) {
    // Clamps the window to the records present: with 10 records, limit(3, 7) reads records 3 to 6,
    // and a first past the end leaves nothing to read.
    m_count = std::min(m_count, end);
    m_read = std::min(first, m_count);
    // Dropping the buffered bytes makes next() read again from the new position.
    m_offset = m_filled = 0;
    if (m_file.isOpen() && !m_file.seek(m_read * m_recordSize))
        throw StorageError(QStringLiteral("%1: impossibile leggere la scheda %2")
                               .arg(shown(m_path))
                               .arg(m_read + 1));
}

const char *RecordScanner::next() {
    if (m_read >= m_count)
        return nullptr;
    if (m_offset >= m_filled) {
        // Refills never read past m_count: with 1,000 records of 100 bytes left and a
        // 1,048,500-byte buffer, 100,000 bytes are read.
        const qint64 left = (m_count - m_read) * m_recordSize;
        const qint64 want = std::min<qint64>(left, m_buffer.size());
        if (m_file.read(m_buffer.data(), want) != want)
            throw StorageError(QStringLiteral("%1: impossibile leggere la scheda %2")
                                   .arg(shown(m_path))
                                   .arg(m_read + 1));
        m_offset = 0;
        m_filled = qsizetype(want);
    }
    // The pointer is into m_buffer and holds only until a later call refills it.
    const char *record = m_buffer.constData() + m_offset;
    m_offset += m_recordSize;
    ++m_read;
    return record;
}

const char *RecordScanner::nextCard() {
    const char *record = next();
    // Records for which isFreeSlot holds are skipped; null still means the end.
    while (record && isFreeSlot(record, m_recordSize))
        record = next();
    return record;
}
