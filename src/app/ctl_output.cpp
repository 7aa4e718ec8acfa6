/*
 * Turns a command's results into either separator-joined text lines or JSON. jsonString and
 * rawNumber encode single values. The CtlField factories pair the text a person sees with a JSON
 * value that is already encoded. CtlOutput::row writes each row according to the context's JSON
 * flag and the chosen shape, and counts rows so that finish can close a Rows array. The destructor
 * calls finish, and the m_finished flag makes sure the closing is written only once.
 */
#include "app/ctl_output.h"

#include "app/ctl_commands.h"
#include "text/regional.h"
#include "text/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace vonalor {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // nextCodePoint moves pos past the code point it reads.
        char32_t code = nextCodePoint(text, pos);
        // On a broken sequence only one byte is skipped and U+FFFD is written, so the loop still
        // moves forward and the bytes after it are read again.
        if (code == InvalidCodePoint) {
            pos = start + 1;
            code = 0xFFFD;
        }
        switch (code) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (code < 0x20) {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code));
                out += escaped;
            } else {
                appendUtf8(out, code);
            }
        }
    }
    return out + "\"";
}

std::string rawNumber(const std::string& text) {
    // The program's numbers may carry a space or a no-break space between thousands.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        // A no-break space is the two UTF-8 bytes C2 A0; ++i skips the second one. Near the end of
        // the text, compare looks at fewer bytes and does not match.
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        plain += text[i];
    }
    // The Hungarian regional format reads a decimal comma, so "4325,5" parses as 4325.5.
    const auto value = Regional::hungarian().parseFloat(plain);
    // Text that is empty after stripping, unparsable, infinite or NaN gives an empty result, which
    // number() turns into null.
    if (plain.empty() || !value || !std::isfinite(*value))
        return {};
    // Plain digits where they fit (3000000000, not 3e+09), an exponent only for the extremes.
    char buffer[128];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed);
    // Fixed notation fails only when it does not fit in 128 characters; 1e300 needs over 300
    // digits, so it falls back to the shortest form with an exponent.
    if (result.ec != std::errc())
        result = std::to_chars(buffer, buffer + sizeof buffer, *value);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}

CtlField CtlField::text(std::string name, const std::string& text) {
    return {std::move(name), text, jsonString(text)};
}

CtlField CtlField::number(std::string name, const std::string& text) {
    const std::string raw = rawNumber(text);
    // JSON null stands in when the shown text is not a number.
    return {std::move(name), text, raw.empty() ? "null" : raw};
}

CtlField CtlField::integer(std::string name, std::int64_t value) {
    return {std::move(name), std::to_string(value), std::to_string(value)};
}

CtlField CtlField::duration(std::string name, const std::string& hours, const std::string& minutes,
                            const std::string& seconds) {
    const Regional& regional = Regional::hungarian();
    const auto h = regional.parseInt64(hours);
    const auto m = regional.parseInt64(minutes);
    const auto s = regional.parseInt64(seconds);
    // The parts are summed into whole seconds: "12", "05", "17" gives 12*3600 + 5*60 + 17 = 43517.
    return {std::move(name), hours + ":" + minutes + ":" + seconds,
            h && m && s ? std::to_string(*h * 3600 + *m * 60 + *s) : "null"};
}

CtlField CtlField::date(std::string name, const Date& date) {
    char iso[16];
    // Zero padding keeps the JSON date in fixed-width YYYY-MM-DD form.
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", date.year, date.month, date.day);
    return {std::move(name), Regional::hungarian().formatDate(date), jsonString(iso)};
}

CtlField CtlField::list(std::string name, const std::vector<std::string>& items) {
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        json += (i ? ", " : "") + jsonString(items[i]);
    // The shown text stays empty and spread is set, so the text output prints the items one by one
    // instead.
    return {std::move(name), {}, json + "]", true, items};
}

// Rvalue-qualified for use on a factory's temporary. Only the shown text changes; the JSON value
// keeps the original encoding.
CtlField CtlField::shownAs(std::string text) && {
    shown = std::move(text);
    return std::move(*this);
}

CtlOutput::CtlOutput(CtlContext& ctx, Shape shape, std::string separator)
    : m_out(ctx.out), m_json(ctx.json), m_shape(shape), m_separator(std::move(separator)) {}

CtlOutput::~CtlOutput() {
    finish();
}

// Text mode joins parts with the separator: a spread field gives one part per item (none for an
// empty list), any other field gives its shown text.
void CtlOutput::row(const std::vector<CtlField>& fields) {
    if (!m_json) {
        bool first = true;
        for (const CtlField& field : fields) {
            for (const std::string& part :
                 field.spread ? field.items : std::vector<std::string>{field.shown}) {
                m_out << (first ? "" : m_separator) << part;
                first = false;
            }
        }
        m_out << "\n";
        // A Lines command runs until stopped, so each line is flushed for a reader who is waiting
        // on it.
        if (m_shape == Shape::Lines)
            m_out.flush();
        return;
    }
    std::string object = "{";
    for (std::size_t i = 0; i < fields.size(); ++i)
        object += (i ? ", " : "") + jsonString(fields[i].name) + ": " + fields[i].json;
    object += "}";
    if (m_shape == Shape::One)
        m_out << object << "\n";
    else if (m_shape == Shape::Lines)
        m_out << object << std::endl;
    else
        m_out << (m_rows == 0 ? "[\n  " : ",\n  ") << object;
    ++m_rows;
}

void CtlOutput::finish() {
    // This guard stops the destructor from closing the array a second time after an explicit
    // finish.
    if (m_finished)
        return;
    m_finished = true;
    if (!m_json)
        return;
    // A single answer that never came prints nothing: the exit code and standard error tell.
    if (m_shape == Shape::Rows)
        m_out << (m_rows == 0 ? "[]\n" : "\n]\n");
}

} // namespace vonalor
