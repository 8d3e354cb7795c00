#include "Misc.h"

#include "Ansi.h"
#include "Messages.h"
#include "Seams.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t Quote = u'"';

bool IsTrimmed(QChar c)
{
    return c.unicode() < 33;
}

bool IsTrimmedButTab(QChar c)
{
    return IsTrimmed(c) && c != u'\t';
}

template <typename Trimmed>
QStringView TrimViewWhere(QStringView text, Trimmed trimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmed(text[begin]))
        ++begin;
    while (end > begin && trimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Closes the file on every path out of ReadTextFile.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The file is read and decoded piece by piece, so no copy of its bytes is held
// beside the text.
constexpr qsizetype ReadChunk = qsizetype(1) << 20;

// Where the bytes of data stop being safe to decode on their own: before a UTF-8
// sequence that the end of data cuts short. Decoding each piece cut there gives
// the same text as decoding the whole at once.
qsizetype CompleteSequencesEnd(const char* data, qsizetype n)
{
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto byte = static_cast<unsigned char>(data[n - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: look further back for its lead
        const qsizetype length = byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back && byte < 0xF8 ? n - back : n;
    }
    return n;
}

// Reads size bytes in one piece after the other; false on a read error or when the
// file ends early: the text never holds bytes that were not read.
bool ReadExactly(int fd, char* buffer, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

enum class Encoding {
    Utf8OrWindows1252,  // each byte that is not part of a UTF-8 sequence is a code page character
    Utf8Replacing,      // each such byte becomes U+FFFD
};

// Reads the size bytes from the file's position and decodes those before the first
// zero byte into out, in one pass. False when the read fails or comes up short.
bool ReadAndDecode(int fd, qsizetype size, Encoding encoding, QChar*& out)
{
    // A byte order mark is data like any other character.
    QStringDecoder decode(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QByteArray chunk(std::min(size, ReadChunk) + 3, Qt::Uninitialized);
    qsizetype carried = 0;  // bytes of a cut-short sequence, moved to the chunk's front
    bool ended = false;     // a zero byte ends the text, as it would end a C string
    bool byteByByte = false;
    for (qsizetype done = 0; done < size;) {
        const qsizetype want = std::min(size - done, ReadChunk);
        if (!ReadExactly(fd, chunk.data() + carried, want))
            return false;
        done += want;
        if (ended)
            continue;  // the rest is read to the end all the same, to find a file cut short
        qsizetype available = carried + want;
        if (const void* zero = std::memchr(chunk.constData() + carried, 0, static_cast<size_t>(want))) {
            available = static_cast<const char*>(zero) - chunk.constData();
            ended = true;
        }
        const bool more = !ended && done < size;
        qsizetype decoded = available;
        if (!byteByByte) {
            // Most files are UTF-8 throughout, which Qt's decoder reads fastest.
            if (more)
                decoded = CompleteSequencesEnd(chunk.constData(), available);
            QChar* const start = out;
            decode.resetState();
            out = decode.appendToBuffer(out, QByteArrayView(chunk.constData(), decoded));
            // From the first piece with a byte that is not part of a UTF-8 sequence on,
            // each such byte is read as its code page character.
            if (decode.hasError() && encoding == Encoding::Utf8OrWindows1252) {
                out = start;
                byteByByte = true;
            }
        }
        if (byteByByte)
            decoded = DecodeUtf8OrAnsi(QByteArrayView(chunk.constData(), available), more, out);
        carried = available - decoded;
        std::memmove(chunk.data(), chunk.constData() + decoded, static_cast<size_t>(carried));
    }
    return true;
}

// Reads and decodes the whole regular file behind fd, or nothing. The file is
// locked against other readers and writers for the time of the read, and a file
// another process holds locked is refused like a missing one.
bool ReadLockedFile(int fd, QString& text)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Only a lock that another process holds refuses the file. Where the file system
    // cannot lock a file opened for reading (NFS emulates flock with write locks),
    // the file is read without one rather than not at all.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    // The size is a signed 32-bit count: 2 GiB or more is refused.
    if (info.st_size < 0 || info.st_size > std::numeric_limits<qint32>::max())
        return false;
    const auto size = static_cast<qsizetype>(info.st_size);
    if (size == 0)
        return true;

    // A file that says it is UTF-8 with a byte order mark stays UTF-8, its few
    // broken bytes replaced. Any other file may mix UTF-8 with bytes of the ANSI
    // code page (a Latin-1 export, a Latin-1 line pasted into UTF-8): each byte that
    // is not part of a UTF-8 sequence is read as its code page character.
    char head[3] = {};
    const bool markedUtf8 = ::pread(fd, head, sizeof head, 0) == 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0;

    // Every byte gives at most one UTF-16 code unit, in either encoding.
    QString decoded(size + 1, Qt::Uninitialized);
    QChar* out = decoded.data();
    if (!ReadAndDecode(fd, size, markedUtf8 ? Encoding::Utf8Replacing : Encoding::Utf8OrWindows1252, out))
        return false;
    decoded.truncate(out - decoded.constData());
    // Text of many multi-byte characters needs far fewer code units than bytes.
    if (decoded.size() < decoded.capacity() / 2)
        decoded.squeeze();
    text = std::move(decoded);
    return true;
}

// Pairs doubled quotes from the left, starting at from. Gives the first index at
// or after from where separator stands, where a doubled quote is one unit that no
// character of the separator matches. Gives -1 when there is none.
qsizetype FindOutsideDoubledQuotes(QStringView s, QStringView separator, qsizetype from)
{
    const qsizetype n = s.size();
    const qsizetype m = separator.size();
    auto isDoubledQuote = [&](qsizetype i) { return s[i] == Quote && i + 1 < n && s[i + 1] == Quote; };
    for (qsizetype i = from; i + m <= n;) {
        if (isDoubledQuote(i)) {
            i += 2;
            continue;
        }
        qsizetype k = 0;
        // Every unit from i on is a single character until a doubled quote stops the match.
        while (k < m && !isDoubledQuote(i + k) && s[i + k] == separator[k])
            ++k;
        if (k == m)
            return i;
        ++i;
    }
    return -1;
}

// The closing quote of a quoted field: a quote mark that is not half of a doubled
// quote, followed by the field separator (a comma or a tab).
qsizetype FindClosingQuote(QStringView s, qsizetype from, QChar separator)
{
    const QChar* data = s.data();
    const qsizetype n = s.size();
    for (qsizetype i = from; i + 1 < n; ++i) {
        if (data[i] != Quote)
            continue;
        if (data[i + 1] == Quote)
            ++i;  // a doubled quote: both marks are passed over together
        else if (data[i + 1] == separator)
            return i;
    }
    return -1;
}

qsizetype FindSeparator(QStringView s, QStringView separator, qsizetype from)
{
    if (separator.isEmpty())
        return -1;
    if (separator.size() == 2 && separator[0] == Quote && (separator[1] == u',' || separator[1] == u'\t'))
        return FindClosingQuote(s, from, separator[1]);
    if (separator.size() == 1 && separator[0] == u',') {
        // Values are short: a plain loop beats setting up a vector search.
        const QChar* data = s.data();
        for (qsizetype i = from; i < s.size(); ++i) {
            if (data[i] == u',')
                return i;
        }
        return -1;
    }
    if (separator.size() == 1 && separator[0] != Quote)
        return s.indexOf(separator[0], from);
    // A separator without quote marks can only match single characters, and doubled
    // quotes cannot hide it: a plain search finds the same place.
    if (!separator.contains(Quote))
        return s.indexOf(separator, from);
    return FindOutsideDoubledQuotes(s, separator, from);
}

// Whether s ends with a quote mark that is not half of a doubled quote (pairs are
// taken from the left of s).
bool EndsWithSingleQuote(QStringView s)
{
    qsizetype run = 0;
    for (qsizetype i = s.size() - 1; i >= 0 && s[i] == Quote; --i)
        ++run;
    return run % 2 == 1;
}

struct RawField {
    QStringView text;     // the field before trimming, without its opening quote
    bool quoted = false;  // the opening quote stood in front of text
};

// A tab field that opens with a quote mark: quoted only when its closing quote
// stands right before the next tab or the end of the text. Files without quoting
// (Darwin Core Archives) hold values such as "El Cerro" hill, whose quote marks
// are plain text: running on to a later quote would swallow the values after it.
RawField TakeTabField(QStringView& source)
{
    const qsizetype tab = source.indexOf(u'\t', 1);
    const qsizetype end = tab < 0 ? source.size() : tab;
    const QStringView inside = source.sliced(1, end - 1);
    RawField field;
    field.quoted = EndsWithSingleQuote(inside);
    field.text = field.quoted ? inside.chopped(1) : source.first(end);
    source = source.sliced(tab < 0 ? end : end + 1);
    return field;
}

// Takes the next field off source. Doubled quote marks are paired from the left
// of source and never end a field, nor open or close a quoted one. They stay as
// they are: the data is never rewritten, so every character of it survives.
RawField TakeField(QStringView& source, QStringView separator)
{
    RawField field;
    if (source.isEmpty())
        return field;

    const qsizetype n = source.size();
    const bool opensWithQuote = source[0] == Quote && !(n > 1 && source[1] == Quote);
    if (opensWithQuote && separator == u"\t")
        return TakeTabField(source);
    QStringView target = separator;
    qsizetype from = 0;
    // Comma fields have the quote rule; lines never have it.
    if (opensWithQuote && separator == u",") {
        field.quoted = true;
        target = QStringView(u"\",");
        from = 1;
    }

    qsizetype found = FindSeparator(source, target, from);
    qsizetype separatorLength = target.size();
    if (found < 0 && separator == u"\r\n") {
        // A text without any CR LF still ends its line at the first LF.
        found = source.indexOf(u'\n');
        separatorLength = 1;
    }

    if (found >= 0) {
        field.text = source.sliced(from, found - from);
        source = source.sliced(found + separatorLength);
        return field;
    }

    field.text = source.sliced(from);
    // The end of the text stands for the separator of an unclosed quoted field.
    if (field.quoted && EndsWithSingleQuote(field.text))
        field.text.chop(1);
    source = source.sliced(n);
    return field;
}

}  // namespace

QStringView TrimView(QStringView text)
{
    return TrimViewWhere(text, IsTrimmed);
}

QStringView TrimViewKeepingTabs(QStringView text)
{
    return TrimViewWhere(text, IsTrimmedButTab);
}

QString TrimText(const QString& text)
{
    const QStringView trimmed = TrimView(text);
    if (trimmed.size() == text.size())
        return text;
    return trimmed.toString();
}

QString ReadTextFile(QString fileName)
{
    QString text;
    bool read = false;
    {
        const QByteArray path = QFile::encodeName(fileName);
        FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (file.get() >= 0)
            read = ReadLockedFile(file.get(), text);
    }
    if (!read) {
        ShowMessage(Msg::UnableToOpen(fileName));
        return QString();
    }
    return text;
}

QStringView ExtractTrimmedField(QStringView& source, QStringView separator)
{
    // The blank standing for the opening quote is trimmed away with the rest.
    return TrimView(TakeField(source, separator).text);
}

QString ExtractField(QStringView& source, QStringView separator, bool trim)
{
    const RawField field = TakeField(source, separator);
    if (trim)
        return TrimView(field.text).toString();
    if (!field.quoted)
        return field.text.toString();
    QString untrimmed(1, QLatin1Char(' '));  // the opening quote is left as a blank
    untrimmed.append(field.text);
    return untrimmed;
}

QString ExtractField(QString& source, QString separator, bool trim)
{
    QStringView rest(source);
    QString field = ExtractField(rest, QStringView(separator), trim);
    source.remove(0, source.size() - rest.size());
    return field;
}
