#pragma once

// What vonalorctl prints: rows of named fields, tab-separated as a person reads them, or JSON
// (--json) with raw values for scripts. A command builds its rows once and gets both.

#include "text/date_time.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vonalor {

struct CtlContext;

// One field: the text the default output shows and the JSON value (already encoded).
struct CtlField {
    std::string name;
    std::string shown;
    std::string json;
    // A list is shown as fields of its own, one per item (none for an empty list).
    bool spread = false;
    std::vector<std::string> items{};

    // A text, shown as it is.
    static CtlField text(std::string name, const std::string& text);
    // A number in the program's own format ("4325,5", "1 089"): shown as it is, raw in JSON
    // (a dot, no separators); null there when the text is not a number.
    static CtlField number(std::string name, const std::string& text);
    static CtlField integer(std::string name, std::int64_t value);
    // Hours, minutes and seconds as the program keeps them, shown as "12:05:17", in JSON as
    // whole seconds (null when a part is not a number).
    static CtlField duration(std::string name, const std::string& hours, const std::string& minutes,
                             const std::string& seconds);
    // Shown as YYYY.MM.DD., in JSON as YYYY-MM-DD.
    static CtlField date(std::string name, const Date& date);
    // Each item a field of its own in the text; an array in JSON.
    static CtlField list(std::string name, const std::vector<std::string>& items);

    // The same value, shown otherwise (escaped, say).
    CtlField shownAs(std::string text) &&;
};

// The JSON text of a string: quoted, escaped; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(const std::string& text);
// "4325,5" -> "4325.5", "1 089" -> "1089"; empty when the text is not a number.
std::string rawNumber(const std::string& text);

// Prints a command's rows. Rows: a JSON array of objects (empty: []); One: a single object, for
// a command that prints one answer; Lines: one object a line, each line flushed as it comes, for
// a command that runs until it is stopped. The JSON is closed by finish() or at the end of the scope,
// so a command that stops half-way still leaves a whole document.
class CtlOutput {
public:
    enum class Shape { Rows, One, Lines };

    explicit CtlOutput(CtlContext& ctx, Shape shape = Shape::Rows, std::string separator = "\t");
    ~CtlOutput();
    CtlOutput(const CtlOutput&) = delete;
    CtlOutput& operator=(const CtlOutput&) = delete;

    void row(const std::vector<CtlField>& fields);
    void finish();

private:
    std::ostream& m_out;
    bool m_json;
    Shape m_shape;
    std::string m_separator;
    std::size_t m_rows = 0;
    bool m_finished = false;
};

} // namespace vonalor
