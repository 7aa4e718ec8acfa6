/*
 * Reads and writes the report lists' file format: the "LVF" marker, little-endian 16-bit counts
 * and lengths, a 32-bit image number per row and Windows-1250 texts. encodeListViewFile and
 * decodeListViewFile work on bytes only; SaveListViewFile writes them atomically, and
 * LoadListViewFile reads and decodes them. A file that cannot be read whole is renamed aside. When
 * the rename fails, the path is recorded in the program log, and SaveListViewFile refuses that
 * path while the record is there; that record is the state that loading and saving share.
 */
#include "tasks/list_view_file.h"

#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "tasks/program_log.h"
#include "text/cp1250.h"

#include <algorithm>
#include <cstdio>

namespace vonalor {

namespace {

namespace fs = std::filesystem;

// Low byte first, and only 16 bits are kept: 300 becomes 2C 01. Callers cap values at
// MaxListViewCount first.
void putU16(std::string& out, std::size_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void putI32(std::string& out, std::int32_t value) {
    // Cast to unsigned to get the two's complement bits, so -1 is written as FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xFF);
}

// Texts beyond the 16-bit length are cut at the limit.
void putText(std::string& out, std::string_view utf8, ListViewFileCuts& cuts) {
    // The limit applies to the Windows-1250 bytes, after conversion, since those are what the
    // length field counts.
    std::string bytes = toCp1250(utf8);
    if (bytes.size() > MaxListViewCount) {
        bytes.resize(MaxListViewCount);
        ++cuts.texts;
    }
    putU16(out, bytes.size());
    out += bytes;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_pos == m_bytes.size(); }
    bool u16(std::size_t& value) {
        // Compares the bytes left rather than pos plus 2, which cannot overflow; on failure the
        // position does not move.
        if (m_bytes.size() - m_pos < 2)
            return false;
        value = byteAt(0) | (byteAt(1) << 8);
        m_pos += 2;
        return true;
    }
    bool i32(std::int32_t& value) {
        if (m_bytes.size() - m_pos < 4)
            return false;
        const std::uint32_t bits = byteAt(0) | (byteAt(1) << 8) | (byteAt(2) << 16) | (byteAt(3) << 24);
        value = static_cast<std::int32_t>(bits);
        m_pos += 4;
        return true;
    }
    // The files are Windows-1250 throughout; guessing UTF-8 per text would turn a code page
    // pair such as C3 A9 into one character and write it back as E9.
    bool text(std::string& value) {
        std::size_t length = 0;
        // A length longer than the bytes left fails the read instead of reading past the end.
        if (!u16(length) || m_bytes.size() - m_pos < length)
            return false;
        value = fromCp1250(m_bytes.substr(m_pos, length));
        m_pos += length;
        return true;
    }

private:
    std::uint32_t byteAt(std::size_t offset) const {
        // Read through unsigned char so that a byte such as E9 does not sign-extend and set high
        // bits when shifted.
        return static_cast<unsigned char>(m_bytes[m_pos + offset]);
    }
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

std::string quoted(const fs::path& file) {
    // Messages show only the file name, not its folder.
    return "\"" + file.filename().string() + "\"";
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

bool occupied(const fs::path& path) {
    std::error_code ec;
    // symlink_status sees a dangling link as taken; with the error code nothing throws, and a
    // status that cannot be read counts as free.
    return fs::exists(fs::symlink_status(path, ec));
}

// "Feladatok.sav.serult-20041020-090000", with "-2", "-3"... when an earlier copy of the same
// second is already there: no copy set aside ever replaces another.
fs::path asideName(const fs::path& file, const DateTime& now) {
    const std::string stamp = std::to_string(now.date.year) + twoDigits(now.date.month) +
                              twoDigits(now.date.day) + "-" + twoDigits(now.time.hour) +
                              twoDigits(now.time.minute) + twoDigits(now.time.second);
    const fs::path base = file.string() + ".serult-" + stamp;
    fs::path candidate = base;
    // Tries the base name, then base-2, base-3 and so on until a name is free.
    for (int n = 2; occupied(candidate); ++n)
        candidate = base.string() + "-" + std::to_string(n);
    return candidate;
}

// The file could not be read whole: moving it out of the way keeps it for the user while the
// program starts a new list. When even that fails, the log remembers that it must stay as it is.
void setAside(const fs::path& file, ProgramLog& log, ListViewLoadFailure* failure) {
    const fs::path aside = asideName(file, log.now());
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (!ec) {
        log.AddProgramLogEntry(ProgramLog::Error, "A sérült vagy olvashatatlan " + quoted(file) +
                                                      " fájl megőrizve " + quoted(aside) +
                                                      " néven, új lista kezdődik.");
        if (failure)
            failure->keptAs = aside;
        return;
    }
    if (failure)
        failure->keptInPlace = true;
    // Recorded so that SaveListViewFile refuses this path instead of writing a new list over the
    // kept file.
    log.keepListFileUntouched(file);
    log.AddProgramLogEntry(ProgramLog::Error, "A sérült vagy olvashatatlan " + quoted(file) +
                                                  " fájlt nem sikerült félretenni (" + ec.message() +
                                                  "), ezért a program nem írja felül.");
}

std::string cutReport(const fs::path& file, const ListViewFileCuts& cuts) {
    std::string parts;
    // Only non-zero counts are named, joined by commas: 2 cut rows and 1 cut text give "2 sor, 1
    // szöveg vége".
    auto add = [&parts](std::size_t count, const char* what) {
        if (count == 0)
            return;
        if (!parts.empty())
            parts += ", ";
        parts += std::to_string(count) + " " + what;
    };
    add(cuts.rows, "sor");
    add(cuts.subItems, "oszlop");
    add(cuts.texts, "szöveg vége");
    return quoted(file) + " mentése csonka: a fájlformátum korlátai miatt kimaradt " + parts + ".";
}

} // namespace

std::string encodeListViewFile(const ListRows& rows, ListViewFileCuts* cuts) {
    ListViewFileCuts cut;
    std::string out = "LVF";
    const std::size_t count = std::min(rows.size(), MaxListViewCount);
    // Each row past the limit counts once; its sub-items and texts are not added to the other
    // counts.
    cut.rows = rows.size() - count;
    putU16(out, count);
    for (std::size_t i = 0; i < count; ++i) {
        const ListRow& row = rows[i];
        const std::size_t subCount = std::min(row.subItems.size(), MaxListViewCount);
        cut.subItems += row.subItems.size() - subCount;
        putU16(out, subCount);
        putI32(out, row.imageIndex);
        putText(out, row.caption, cut);
        for (std::size_t s = 0; s < subCount; ++s)
            putText(out, row.subItems[s], cut);
    }
    if (cuts)
        *cuts = cut;
    return out;
}

DecodedList decodeListViewFile(std::string_view bytes) {
    DecodedList result;
    if (bytes.size() < 3 || bytes.substr(0, 3) != "LVF")
        return result;
    // Set as soon as the marker matches, so a caller can tell a foreign file from a damaged one
    // even when nothing after the marker reads.
    result.markerOk = true;
    Reader reader(bytes.substr(3));
    std::size_t count = 0;
    if (!reader.u16(count))
        return result;
    for (std::size_t i = 0; i < count; ++i) {
        ListRow row;
        std::size_t subCount = 0;
        // A row whose header or caption cannot be read is dropped; the rows before it are kept.
        if (!reader.u16(subCount) || !reader.i32(row.imageIndex) || !reader.text(row.caption))
            return result;
        // Grown item by item: a count is only a claim until its data has been read.
        for (std::size_t s = 0; s < subCount; ++s) {
            std::string sub;
            if (!reader.text(sub)) {
                // A row cut off among its sub-items is kept with the sub-items read so far.
                result.rows.push_back(std::move(row));
                return result;
            }
            row.subItems.push_back(std::move(sub));
        }
        result.rows.push_back(std::move(row));
    }
    // A count of zero with nothing after it is complete; trailing bytes after the last row make
    // the list incomplete.
    result.complete = reader.atEnd();
    return result;
}

bool SaveListViewFile(const ListRows& rows, const std::filesystem::path& file, ProgramLog& log) {
    // Checked before encoding, so nothing is written over a file that had to stay in place.
    if (log.isListFileKeptUntouched(file)) {
        const std::string text = quoted(file) + " nem lett mentve: a sérült fájlt a program nem írja felül.";
        log.AddProgramLogEntry(ProgramLog::Error, text);
        return false;
    }
    ListViewFileCuts cuts;
    if (!writeFileAtomically(file, encodeListViewFile(rows, &cuts))) {
        log.AddProgramLogEntry(ProgramLog::Error, "Feladatok/Programnapló írási hiba!");
        return false;
    }
    // Cuts are logged only after a successful write.
    if (cuts.any())
        log.AddProgramLogEntry(ProgramLog::Error, cutReport(file, cuts));
    return true;
}

bool LoadListViewFile(ListRows& rows, const std::filesystem::path& file, Dialogs& dialogs, ProgramLog& log,
                      ListViewLoadFailure* failure) {
    std::string bytes;
    if (!readWholeFile(file, bytes)) {
        log.AddProgramLogEntry(ProgramLog::Error, "Feladatok/Programnapló betöltési hiba!");
        // Something is there that cannot be read (a folder, a read error): it must survive the save.
        if (occupied(file))
            setAside(file, log, failure);
        return false;
    }
    DecodedList decoded = decodeListViewFile(bytes);
    if (!decoded.markerOk) {
        dialogs.messageBox("I/O Error", "\"" + file.filename().string() + "\" fájl mentése sikertelen!",
                           mb::IconStop | mb::Ok);
        if (failure)
            failure->foreignMarker = true;
        setAside(file, log, failure);
        return false;
    }
    // The partial rows replace the list before the file is set aside, so what could be read stays
    // in use even though false is returned.
    rows = std::move(decoded.rows);
    if (!decoded.complete) {
        log.AddProgramLogEntry(ProgramLog::Error, "Feladatok/Programnapló betöltési hiba!");
        setAside(file, log, failure);
        return false;
    }
    return true;
}

} // namespace vonalor
