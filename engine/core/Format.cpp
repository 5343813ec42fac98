/*
 * Formats numbers by .NET-style format strings and fills {index,alignment:format} patterns. A
 * value becomes a Decimal, which is shifted, rounded and cut as text, so binary fractions do not
 * disturb those steps. A format made of one letter and optional digits goes to Standard first;
 * other formats go to FormatCustom, which picks a section by sign, parses it into tokens and
 * renders them. FormatArgs sits on top and sends numeric arguments through FormatInteger or
 * FormatNumber. Nothing is kept between calls.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A number as decimal digits: |value| = 0.digits x 10^point, no leading or
// trailing zeros in digits (empty for zero). Ints are exact; doubles carry
// 15 significant digits, which is where the shown rounding starts from.
struct Decimal {
    // 1234.5 is digits 12345 with point 4, and 0.005 is digits 5 with point -2. point may exceed
    // the digit count: 1200 is digits 12 with point 4.
    std::string digits;
    int point = 0;
    // May be true for a zero, so printing code checks IsZero before it writes a minus.
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
    void Trim() {
        size_t start = digits.find_first_not_of('0');
        if (start == std::string::npos) {
            digits.clear();
            point = 0;
            return;
        }
        // Dropping a leading zero lowers point by one, while trailing zeros leave it alone: 050
        // with point 1 becomes 5 with point 0, still 0.5.
        digits.erase(0, start);
        point -= static_cast<int>(start);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    // Multiply by 10^k.
    void Shift(int k) {
        if (!IsZero()) point += k;
    }
    // Round to this many digits after the point, half away from zero.
    void RoundTo(int decimals) {
        if (IsZero()) return;
        // keep is how many leading digits survive. For 9.996 to two places, digits 9996 and point
        // 1 give keep 3, and the 6 rounds up.
        long keep = static_cast<long>(point) + decimals;
        if (keep >= static_cast<long>(digits.size())) return;
        // The value is below a tenth of the last shown unit, so it cannot round up: 0.004 to one
        // place has keep -1 and becomes zero.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        // keep may be 0, where the first digit decides alone: 0.5 to no places becomes 1.
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            long i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            // No digit was left to take the carry: 999 has turned into 000, so a 1 goes in front
            // and point grows. 9.996 ends up as digits 1 with point 2, which is 10.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
        Trim();
    }
    // Digits before the point ("" when the integer part is zero).
    std::string IntegerDigits() const {
        if (point <= 0 || IsZero()) return {};
        std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(point)));
        // Puts back the zeros Trim removed before the point: 12 with point 4 gives 1200.
        if (static_cast<size_t>(point) > digits.size()) s.append(static_cast<size_t>(point) - digits.size(), '0');
        return s;
    }
    // Exactly n digits after the point.
    std::string FractionDigits(int n) const {
        std::string s;
        s.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // pos is negative in the zeros right after the point and runs past the end in the
            // padding: 0.05 (digits 5, point -1) to three places gives 050.
            long pos = static_cast<long>(point) + i;
            bool inside = !IsZero() && pos >= 0 && pos < static_cast<long>(digits.size());
            s.push_back(inside ? digits[static_cast<size_t>(pos)] : '0');
        }
        return s;
    }
};

Decimal FromDouble(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0.0) return d;
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits. 1234.5 prints as
    // 1.23450000000000e+03, and exponent 3 becomes point 4.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // "d.dddddddddddddde+XX"
    const char* e = std::strchr(buf, 'e');
    const char* first = buf + 2;
    d.digits.push_back(buf[0]);
    d.digits.append(first, e);
    d.point = std::atoi(e + 1) + 1;
    d.Trim();
    return d;
}

Decimal FromInteger(int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negating as unsigned is defined even for the smallest int64_t, whose magnitude does not fit
    // the signed type.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.digits = std::to_string(mag);
    d.point = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

std::string Grouped(const std::string& intDigits) {
    std::string out;
    size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(intDigits[i]);
        // right counts the digits still to come, so 1234567 gets its commas after the 1 and the 4.
        size_t right = n - 1 - i;
        if (right > 0 && right % 3 == 0) out.push_back(',');
    }
    return out;
}

// Fixed notation with optional grouping; the sign only when a non-zero digit shows.
std::string Fixed(Decimal d, int decimals, bool group) {
    // Rounding comes before the sign test, so -0.004 to two places prints 0.00 without a minus.
    d.RoundTo(decimals);
    std::string ip = d.IntegerDigits();
    if (ip.empty()) ip = "0";
    std::string out = (d.negative && !d.IsZero()) ? "-" : "";
    out += group ? Grouped(ip) : ip;
    if (decimals > 0) out += "." + d.FractionDigits(decimals);
    return out;
}

// .NET spells exponents with a sign and at least minDigits digits.
std::string FixExponent(std::string s, size_t minDigits) {
    size_t e = s.find_first_of("eE");
    if (e == std::string::npos) return s;
    char letter = s[e];
    size_t i = e + 1;
    char sign = '+';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++];
    std::string digs = s.substr(i);
    size_t nz = digs.find_first_not_of('0');
    // Zeros are stripped, then padded back to minDigits: with three digits E+05 becomes E+005,
    // while E+100 stays as it is.
    digs = nz == std::string::npos ? "0" : digs.substr(nz);
    if (digs.size() < minDigits) digs.insert(0, minDigits - digs.size(), '0');
    return s.substr(0, e) + letter + sign + digs;
}

std::string General(double v, int precision) {
    if (precision <= 0) precision = 15;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", std::min(precision, 17), v);
    std::string s = FixExponent(buf, 2);
    // printf keeps the sign of a negative zero.
    if (s == "-0") s = "0";
    return s;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// ---- custom formats ----

// Splits on ';' outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            // Skips the escaped character, so an escaped semicolon does not split.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
            // Two separators end the search, so there are one to three sections and the last takes
            // the remaining text.
            if (out.size() == 2) break;
        }
    }
    out.push_back(f.substr(std::min(start, f.size())));
    return out;
}

enum class TokKind { IntDigit, FracDigit, Point, Literal };
struct Token {
    TokKind kind;
    std::string text;  // literal text
};

struct CustomFormat {
    std::vector<Token> tokens;
    int intCount = 0;      // integer placeholders
    int firstZero = -1;    // index of the leftmost integer '0'
    int fracCount = 0;     // fraction placeholders
    int lastFracZero = 0;  // 1-based position of the rightmost fraction '0'
    bool group = false;
    // Each count divides the value by 1000.
    int thousandsScale = 0;
    // Each count multiplies the value by 100.
    int percent = 0;
};

// Reads one section from left to right. What a comma means depends on what follows it, so commas
// wait in pendingCommas until an integer placeholder, the point or the end settles it.
CustomFormat ParseCustom(std::string_view f) {
    CustomFormat cf;
    bool seenPoint = false;
    int pendingCommas = 0;
    auto literal = [&](std::string_view t) {
        if (!cf.tokens.empty() && cf.tokens.back().kind == TokKind::Literal) cf.tokens.back().text += t;
        else cf.tokens.push_back({TokKind::Literal, std::string(t)});
    };
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        switch (c) {
            case '0':
            case '#':
                if (!seenPoint) {
                    // A comma between integer placeholders turns grouping on for the whole number,
                    // wherever it stands. Commas ahead of the first placeholder have no effect.
                    if (pendingCommas > 0 && cf.intCount > 0) cf.group = true;
                    pendingCommas = 0;
                    if (c == '0' && cf.firstZero < 0) cf.firstZero = cf.intCount;
                    ++cf.intCount;
                    cf.tokens.push_back({TokKind::IntDigit, {}});
                } else {
                    ++cf.fracCount;
                    if (c == '0') cf.lastFracZero = cf.fracCount;
                    cf.tokens.push_back({TokKind::FracDigit, {}});
                }
                break;
            case '.':
                if (!seenPoint) {
                    seenPoint = true;
                    // Commas between the last integer placeholder and the point scale instead:
                    // 0,.0 shows 1234 as 1.2.
                    cf.thousandsScale += pendingCommas;
                    pendingCommas = 0;
                    cf.tokens.push_back({TokKind::Point, {}});
                }
                break;
            case ',':
                if (!seenPoint) ++pendingCommas;
                break;
            case '%':
                ++cf.percent;
                literal("%");
                break;
            case '\\':
                if (i + 1 < f.size()) literal(f.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                size_t end = f.find(c, i + 1);
                // An unclosed quote takes the rest of the section as literal text.
                if (end == std::string_view::npos) end = f.size();
                literal(f.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            default:
                // Bytes go in one at a time, and literal() joins neighbours, so a multi-byte UTF-8
                // character comes out whole.
                literal(f.substr(i, 1));
                break;
        }
    }
    // Without a point, trailing commas scale too: 0,, shows 12345678 as 12.
    if (!seenPoint) cf.thousandsScale += pendingCommas;
    return cf;
}

std::string RenderCustom(Decimal d, const CustomFormat& cf, bool showSign) {
    // Scaling must precede rounding, because the placeholders describe the scaled value: 0.1256
    // with 0.0% becomes 12.56 and then 12.6%.
    d.Shift(2 * cf.percent - 3 * cf.thousandsScale);
    d.RoundTo(cf.fracCount);
    std::string ip = d.IntegerDigits();
    // The leftmost 0 and every integer placeholder after it demand a digit: #,##0 has intCount 4
    // and firstZero 3, so at least one digit shows. With # alone, zero has no integer digits.
    int minInt = cf.firstZero >= 0 ? cf.intCount - cf.firstZero : 0;
    if (static_cast<int>(ip.size()) < minInt) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');
    // Trailing zeros are then dropped down to the last 0 placeholder: 1.5 with 0.0## starts as 500
    // and ends as 5.
    std::string fp = d.FractionDigits(cf.fracCount);
    while (static_cast<int>(fp.size()) > cf.lastFracZero && fp.back() == '0') fp.pop_back();

    // The minus goes ahead of everything, literals included: $0 prints -5 as -$5.
    std::string out = (showSign && d.negative && !d.IsZero()) ? "-" : "";
    const int m = static_cast<int>(ip.size());
    const int p = cf.intCount;
    // An empty range, or one below zero, prints nothing. Commas are placed by distance from the
    // number's right end, so it does not matter which placeholder emits a digit.
    auto emitInt = [&](int from, int to) {  // digits [from, to) of ip
        for (int i = std::max(0, from); i < to; ++i) {
            out.push_back(ip[static_cast<size_t>(i)]);
            int right = m - 1 - i;
            if (cf.group && right > 0 && right % 3 == 0) out.push_back(',');
        }
    };
    int k = 0, fk = 0;
    for (const Token& t : cf.tokens) {
        switch (t.kind) {
            // Placeholder k owns digit m - p + k. For 12345 with 0-00, m is 5 and p is 3: the
            // first emits 123, the others 4 and 5, giving 123-45. With fewer digits than
            // placeholders, the leading ones print nothing.
            case TokKind::IntDigit:
                // The first placeholder also takes the digits no placeholder has room for.
                if (k == 0) emitInt(0, m - p + 1);
                else emitInt(m - p + k, m - p + k + 1);
                ++k;
                break;
            case TokKind::Point:
                // Without integer placeholders the integer digits still show.
                if (p == 0) emitInt(0, m);
                // With 0.## the value 3 leaves fp empty, so it prints without a bare point.
                if (!fp.empty()) out.push_back('.');
                break;
            case TokKind::FracDigit:
                if (fk < static_cast<int>(fp.size())) out.push_back(fp[static_cast<size_t>(fk)]);
                ++fk;
                break;
            case TokKind::Literal:
                out += t.text;
                break;
        }
    }
    return out;
}

std::string FormatCustom(const Decimal& d, std::string_view format) {
    std::vector<std::string_view> sections = SplitSections(format);
    if (sections.size() == 1) return RenderCustom(d, ParseCustom(sections[0]), true);
    // Pick the section by the value's sign after rounding with the first section.
    CustomFormat first = ParseCustom(sections[0]);
    // Only a copy is rounded; the chosen section is rendered from the full value with its own
    // scaling and decimals.
    Decimal probe = d;
    probe.Shift(2 * first.percent - 3 * first.thousandsScale);
    probe.RoundTo(first.fracCount);
    // A value that shows as zero takes the zero section, else the first.
    if (probe.IsZero()) {
        // With 0;(0);nil the value -0.3 rounds to zero and prints nil. When the third section is
        // absent or empty, the first one serves zero.
        if (sections.size() == 3 && !sections[2].empty()) return RenderCustom(d, ParseCustom(sections[2]), false);
        return RenderCustom(d, first, true);
    }
    // The second section supplies its own sign marks, so no minus is added: 0;(0) prints -5 as
    // (5). If it is empty, the first section is used with a minus.
    if (d.negative && !d.IsZero() && !sections[1].empty()) return RenderCustom(d, ParseCustom(sections[1]), false);
    return RenderCustom(d, first, true);
}

// ---- standard formats ----

// A letter followed by at most 9 digits; precision -1 when absent.
bool ParseStandard(std::string_view f, char& letter, int& precision) {
    // The length limit keeps p within int. letter is written only on success.
    if (f.empty() || f.size() > 10) return false;
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (f.size() > 1) {
        int p = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (f[i] < '0' || f[i] > '9') return false;
            p = p * 10 + (f[i] - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

// Precision large enough to be silly is clamped so a bad pattern cannot
// allocate without bound.
int ClampPrecision(int p) { return std::min(p, 100); }

// F, N, P and D work on the decimal digits, E on asDouble, and X on asInt; G and R choose by
// isInteger. When handled comes back false the returned text is empty and the caller picks another
// route.
std::string Standard(const Decimal& d, double asDouble, bool isInteger, int64_t asInt, char letter, int precision,
                     bool& handled) {
    handled = true;
    // Clearing this bit upper-cases an ASCII letter, and ParseStandard lets nothing else through.
    char up = static_cast<char>(letter & ~0x20);
    switch (up) {
        case 'F':
            return Fixed(d, precision < 0 ? 2 : ClampPrecision(precision), false);
        case 'N':
            return Fixed(d, precision < 0 ? 2 : ClampPrecision(precision), true);
        case 'P': {
            // Moving the point two places multiplies by 100 without arithmetic: 0.1234 gives
            // 12.34%.
            Decimal s = d;
            s.Shift(2);
            return Fixed(s, precision < 0 ? 2 : ClampPrecision(precision), true) + "%";
        }
        case 'D': {
            // A double is rounded to a whole number first. The width counts digits and not the
            // minus, so -7 with D3 gives -007.
            Decimal r = d;
            r.RoundTo(0);
            std::string ip = r.IntegerDigits();
            if (ip.empty()) ip = "0";
            int width = precision < 0 ? 0 : ClampPrecision(precision);
            if (static_cast<int>(ip.size()) < width) ip.insert(0, static_cast<size_t>(width) - ip.size(), '0');
            return (r.negative && !r.IsZero() ? "-" : "") + ip;
        }
        case 'E': {
            // The cap of 40 keeps the text within buf. E2 prints 1234.5 as 1.23E+003.
            int p = precision < 0 ? 6 : std::min(precision, 40);
            char buf[128];
            std::snprintf(buf, sizeof buf, letter == 'e' ? "%.*e" : "%.*E", p, asDouble);
            return FixExponent(buf, 3);
        }
        case 'G':
            // For an integer d.point is its digit count. 12345 prints in full with G5, while G3
            // needs an exponent: 1.23E+04.
            if (isInteger && (precision <= 0 || d.point <= precision)) return std::to_string(asInt);
            return General(asDouble, precision);
        case 'X': {
            if (!isInteger) break;
            char buf[32];
            // A negative value shows its 64-bit two's complement, so -1 is sixteen F digits. The
            // letter's case sets the case of the digits, and 255 with X4 gives 00FF.
            std::snprintf(buf, sizeof buf, letter == 'x' ? "%llx" : "%llX",
                          static_cast<unsigned long long>(static_cast<uint64_t>(asInt)));
            std::string s = buf;
            int width = precision < 0 ? 0 : ClampPrecision(precision);
            if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
            return s;
        }
        case 'R':
            if (!isInteger) {
                char buf[64];
                // Without a precision, to_chars gives the shortest text that reads back as the
                // same double. It writes no terminator, so res.ptr marks the end.
                auto res = std::to_chars(buf, buf + sizeof buf, asDouble);
                return FixExponent(std::string(buf, res.ptr), 2);
            }
            return std::to_string(asInt);
        default:
            break;
    }
    handled = false;
    return {};
}

// Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte letter
// takes one column of padding.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

namespace detail {
// Widening 0.1f directly gives about 0.10000000149, and 15 digits would show the excess. Going
// through the float's shortest text, 0.1, gives the double nearest to that.
double FloatToDecimalDouble(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace detail

std::string FormatNumber(double value, std::string_view format) {
    // These values have no digits to lay out, so the format is ignored.
    if (!std::isfinite(value)) return NonFinite(value);
    if (format.empty()) return General(value, 15);
    Decimal d = FromDouble(value);
    char letter;
    int precision;
    if (ParseStandard(format, letter, precision)) {
        bool handled;
        std::string s = Standard(d, value, false, 0, letter, precision, handled);
        if (handled) return s;
        // A double has no hex form here and prints as general. Other unhandled letters reach
        // FormatCustom, which prints them as literal text.
        if (letter == 'X' || letter == 'x') return General(value, 15);
    }
    return FormatCustom(d, format);
}

std::string FormatInteger(int64_t value, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    // Built from the integer itself, so digits beyond a double's precision survive in N0 and
    // custom formats.
    Decimal d = FromInteger(value);
    char letter;
    int precision;
    if (ParseStandard(format, letter, precision)) {
        bool handled;
        std::string s = Standard(d, static_cast<double>(value), true, value, letter, precision, handled);
        if (handled) return s;
    }
    return FormatCustom(d, format);
}

// Makes one pass over the pattern and copies a malformed placeholder as written instead of
// failing. Inserted text is not scanned again, so braces inside an argument stay as they are.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    const size_t n = pattern.size();
    size_t i = 0;
    while (i < n) {
        char c = pattern[i];
        if (c == '}') {
            // "}}" is one brace; a lone one is kept as written.
            out.push_back('}');
            i += (i + 1 < n && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view body = pattern.substr(i + 1, close - i - 1);
        std::string_view whole = pattern.substr(i, close - i + 1);
        i = close + 1;
        // The colon is looked for first because a format may hold commas: {0:#,##0} has no
        // alignment. In {0,8:F2} the head is 0,8 and the format F2.
        size_t colon = body.find(':');
        std::string_view head = body.substr(0, colon);
        std::string_view format = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
        size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
        size_t index = 0;
        auto ir = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        int align = 0;
        // The number must use up the whole text, so 1x, -1 and an overflowing index are refused.
        bool ok = !indexText.empty() && ir.ec == std::errc{} && ir.ptr == indexText.data() + indexText.size();
        if (ok && comma != std::string_view::npos) {
            std::string_view a = head.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
            auto ar = std::from_chars(a.data(), a.data() + a.size(), align);
            ok = !a.empty() && ar.ec == std::errc{} && ar.ptr == a.data() + a.size();
            // Bounds the padding a pattern can ask for.
            align = std::max(-1000, std::min(1000, align));
        }
        if (!ok || index >= args.size()) {
            out.append(whole);
            continue;
        }
        const FormatArg& arg = args[index];
        std::string text;
        // A string argument is inserted as it is, whatever its format says.
        if (const auto* iv = std::get_if<int64_t>(&arg)) text = FormatInteger(*iv, format);
        else if (const auto* dv = std::get_if<double>(&arg)) text = FormatNumber(*dv, format);
        else text = std::get<std::string>(arg);
        // The width is a minimum and longer text is not cut. For 2.5, {0,6:F1} puts three spaces
        // before it and {0,-6:F1} three after.
        size_t width = static_cast<size_t>(align < 0 ? -align : align);
        size_t len = CodePoints(text);
        if (len < width) {
            std::string pad(width - len, ' ');
            text = align < 0 ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace engine
